// JSON_TABLE as a call, and its COLUMNS clause (shared with JSON_TABLE in
// FROM): named columns with an optional type, FORMAT JSON and PATH, FOR
// ORDINALITY columns and NESTED column lists.
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "parser/expressions/internal.h"
#include "parser/functions/json_internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// A data type when one starts here (a name other than the word PATH); the
// cursor is put back and none returned when the type reader fails.
std::optional<ast::DataType> column_type_opt(Parser& p) {
  if (p.at_end()) return std::nullopt;
  const TT t = p.peek_type();
  const bool candidate = t == TT::Identifier || t == TT::Var || p.check_non_reserved();
  // PATH looks like any other name, so without this test the column a PATH '$.x' would have PATH
  // read as its type and lose its path.
  if (!candidate || word_equal(p.current()->text(), "PATH")) return std::nullopt;
  const std::size_t back = p.position;
  auto type = parse_guarded_data_type(p);
  // A failed type is not an error: the column simply has no type, and the words are offered to the
  // clauses that follow.
  if (!type.ok()) {
    p.position = back;
    return std::nullopt;
  }
  return std::move(type).value();
}

Result<std::optional<Expression>> json_table_column(Parser& p) {
  using R = std::optional<Expression>;
  ast::JSONColumnDef c;
  // A nested entry has no name or type of its own, only a path and a further column list. The word
  // PATH before the string is optional.
  if (p.match_identifier("NESTED") || p.match_text("NESTED")) {
    p.match_text("PATH");
    c.path = parse_string_literal_opt(p);
    // Recursion goes through the guarded entry, so each level of NESTED counts against the depth
    // limit.
    TW_TRY(c.nested_schema, parse_json_table_columns_guarded(p));
    return R(Expression::make<Kind::JSONColumnDef>(std::move(c)));
  }
  TW_TRY(std::optional<Expression> name, parse_identifier_opt(p));
  // No name means no column here; the callers add nothing to the list and leave the next token to
  // their own checks.
  if (!name) return R{};
  c.this_ = std::move(name);
  // FOR ORDINALITY takes the place of a type, so a column never has both.
  if (p.match_text_seq({"FOR", "ORDINALITY"})) {
    c.ordinality = boolean_node(true);
  } else if (std::optional<ast::DataType> type = column_type_opt(p)) {
    // The type is kept as text, not as a type node.
    c.kind = data_type_text(*type);
  }
  // FORMAT JSON is looked for before PATH; in the other order it would stay unread and end the
  // column early.
  c.format_json = p.match_text_seq({"FORMAT", "JSON"});
  if (p.match_text("PATH")) c.path = parse_string_literal_opt(p);
  return R(Expression::make<Kind::JSONColumnDef>(std::move(c)));
}

Result<std::optional<Expression>> json_table_columns(Parser& p) {
  using R = std::optional<Expression>;
  if (!p.match_text("COLUMNS")) return R{};
  ast::JSONSchema schema;
  // Without a parenthesis exactly one column is read, so a comma after it is left to the caller.
  if (!p.match(TT::LParen)) {
    TW_TRY(std::optional<Expression> column, json_table_column(p));
    if (column) schema.expressions.push_back(std::move(*column));
    return R(Expression::make<Kind::JSONSchema>(std::move(schema)));
  }
  if (!p.check(TT::RParen)) {
    for (;;) {
      TW_TRY(std::optional<Expression> column, json_table_column(p));
      // An entry that reads as no column is skipped, so the schema holds only real columns.
      if (column) schema.expressions.push_back(std::move(*column));
      if (!p.match(TT::Comma)) break;
    }
  }
  TW_CHECK(p.expect(TT::RParen));
  return R(Expression::make<Kind::JSONSchema>(std::move(schema)));
}

}  // namespace

Result<std::optional<Expression>> parse_json_table_columns_guarded(Parser& p) {
  // The depth step is taken around the whole clause, for the outermost COLUMNS as well as for
  // nested ones.
  return guarded(p, [&p] { return json_table_columns(p); });
}

Result<Expression> json_table_form(Parser& p) {
  ast::JSONTable t;
  TW_TRY(std::optional<Expression> document, parse_comparison_operand(p));
  // A missing document becomes Null, so the node always has one.
  Expression doc = document ? std::move(*document) : null_node();
  if (p.match_text_seq({"FORMAT", "JSON"})) {
    ast::JSONFormat f;
    f.this_ = std::move(doc);
    doc = Expression::make<Kind::JSONFormat>(std::move(f));
  }
  t.this_ = std::move(doc);
  // The path is read only after a comma and only as a string literal.
  if (p.match(TT::Comma)) t.path = parse_string_literal_opt(p);
  // The ON ERROR clause must precede ON EMPTY. In NULL ON EMPTY NULL ON ERROR the second clause
  // stays unread, so COLUMNS is not found and the closing parenthesis check fails.
  if (p.match_text_seq({"ERROR", "ON", "ERROR"})) {
    t.error_handling = var_node("ERROR ON ERROR");
  } else if (p.match_text_seq({"NULL", "ON", "ERROR"})) {
    t.error_handling = var_node("NULL ON ERROR");
  }
  if (p.match_text_seq({"ERROR", "ON", "EMPTY"})) {
    t.empty_handling = var_node("ERROR ON EMPTY");
  } else if (p.match_text_seq({"NULL", "ON", "EMPTY"})) {
    t.empty_handling = var_node("NULL ON EMPTY");
  }
  // COLUMNS is optional in the call form: without it the schema stays unset and the closing
  // parenthesis must come next.
  TW_TRY(t.schema, parse_json_table_columns_guarded(p));
  TW_CHECK(p.expect(TT::RParen));
  return Expression::make<Kind::JSONTable>(std::move(t));
}

}  // namespace tarnwick
