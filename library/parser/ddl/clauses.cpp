// Clause readers shared by the statement parsers: parenthesised schema
// lists, ON CLUSTER, named column constraints and the Vertica projection and
// parameter clauses (declared in core/core.h).
#include <string>
#include <unordered_set>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/ddl/create_table.h"
#include "parser/expressions/expressions.h"
#include "parser/types/data_types.h"

namespace tarnwick {

// ============================================================ schema lists

OptExprResult parse_schema(Parser& p, std::optional<Expression> this_) {
  // Without a "(" the argument comes back unchanged, so a caller can pass a table through here
  // whether or not a column list follows it.
  if (!p.check(TokenType::LParen)) return this_;
  const std::size_t open = p.position;
  p.bump();
  if (p.check(TokenType::Select) || p.check(TokenType::With)) {
    // A "(" before SELECT or WITH opens a query, not a column list. The cursor goes back to the
    // "(" so that the caller can read the query from its start.
    p.position = open;
    return this_;
  }
  ast::Schema schema;
  if (!p.check(TokenType::RParen)) {
    for (;;) {
      // A table constraint is tried first, and an item is read as a column definition when that
      // gives nothing. If neither matches, the loop ends and the expect below decides whether the
      // list was properly closed.
      TW_TRY(auto constraint, parse_schema_constraint(p));
      if (constraint) {
        schema.expressions.push_back(std::move(*constraint));
      } else {
        TW_TRY(auto column, parse_schema_column_def(p));
        if (!column) break;
        schema.expressions.push_back(std::move(*column));
      }
      if (!p.match(TokenType::Comma)) break;
    }
  }
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  // `this_` is moved in only after the list has closed. The returns above hand it back as it came.
  schema.this_ = std::move(this_);
  return std::optional<Expression>(Expression::make<Kind::Schema>(std::move(schema)));
}

OptExprResult parse_on_cluster(Parser& p) {
  // Both words are needed, because ON by itself can begin other clauses. Nothing is consumed when
  // the dialect lacks the clause or the second word differs.
  if (!p.features().on_cluster || !p.check(TokenType::On) || !p.check_next(TokenType::Cluster)) {
    return std::optional<Expression>();
  }
  p.position += 2;
  if (p.check(TokenType::String)) {
    TW_TRY(std::string name, p.expect_string());
    return std::optional<Expression>(make_string_literal(std::move(name)));
  }
  {
    TW_TRY(auto name, parse_identifier_opt(p));
    if (name) return name;
  }
  // Catches words that look like identifiers but that parse_identifier_opt did not take.
  if (p.check_identifier_like()) {
    TW_TRY(std::string name, p.next_token_text());
    return std::optional<Expression>(make_identifier_expression(std::move(name)));
  }
  // ON CLUSTER has been consumed by now, so a missing name has to be an error; returning none
  // would lose the two words.
  return p.error_at_current("Expected cluster name after ON CLUSTER");
}

// ============================================================ named constraints

OptExprResult parse_named_column_constraint(Parser& p) {
  if (!p.check(TokenType::Constraint)) return parse_column_constraint(p);
  p.bump();
  TW_TRY(auto name, parse_identifier_opt(p));
  if (!name) return std::optional<Expression>();
  // One name covers the whole run of constraints after it: `CONSTRAINT c NOT NULL UNIQUE` gives a
  // single Constraint node that holds both.
  TW_TRY(std::vector<Expression> list, parse_column_constraint_list(p));
  ast::Constraint c;
  c.this_ = std::move(*name);
  c.expressions = std::move(list);
  return std::optional<Expression>(Expression::make<Kind::Constraint>(std::move(c)));
}

// Reads until a token starts no constraint. An empty list is a success, and the token that ended
// the run is left for the caller.
ExprListResult parse_column_constraint_list(Parser& p) {
  std::vector<Expression> list;
  for (;;) {
    TW_TRY(auto c, parse_column_constraint(p));
    if (!c) break;
    list.push_back(std::move(*c));
  }
  return list;
}

// ============================================================ Vertica clauses

Result<ast::VerticaPhysical> parse_vertica_physical(Parser& p) {
  // The three clauses are optional but their order is fixed: ORDER BY, then the segmentation, then
  // KSAFE. One written out of order is not read here and stays for the caller.
  ast::VerticaPhysical physical;
  if (p.match_text_seq({"ORDER", "BY"})) {
    TW_TRY(physical.order_by, parse_ordered(p));
  }
  if (p.match_text_seq({"SEGMENTED", "BY"})) {
    TW_TRY(Expression e, parse_expression_stacked(p));
    // The expression has been read by now, so a missing ALL NODES is an error and not a sign that
    // the clause is absent.
    if (!p.match_text_seq({"ALL", "NODES"})) return p.error_at_current("SEGMENTED BY requires ALL NODES");
    ast::VerticaSegmentation::Segmented seg;
    seg.expression = std::move(e);
    if (p.match_text_seq({"OFFSET"})) {
      TW_TRY(seg.offset, expect_non_negative_integer(p));
    }
    physical.segmentation = ast::VerticaSegmentation(std::move(seg));
  } else if (p.match_text_seq({"UNSEGMENTED"})) {
    // An unset `node` stands for ALL NODES; a name is stored only for the NODE form.
    ast::VerticaSegmentation::Unsegmented unseg;
    if (p.match_text_seq({"ALL", "NODES"})) {
      // no node
    } else if (p.match_text_seq({"NODE"})) {
      TW_TRY(unseg.node, expect_identifier(p));
    } else {
      return p.error_at_current("UNSEGMENTED requires ALL NODES or NODE name");
    }
    physical.segmentation = ast::VerticaSegmentation(std::move(unseg));
  }
  if (p.match_text_seq({"KSAFE"})) {
    // There are three outcomes: no KSAFE leaves the field unset, a bare KSAFE stores Default, and
    // `KSAFE 1` stores Level 1.
    if (p.check(TokenType::Number)) {
      TW_TRY(std::uint32_t level, expect_non_negative_integer(p));
      physical.ksafe = ast::VerticaKsafe(ast::VerticaKsafe::Level{level});
    } else {
      physical.ksafe = ast::VerticaKsafe(ast::VerticaKsafe::Default{});
    }
  }
  return physical;
}

// Entered after the "(", and it consumes the ")". At least one name is needed, and a comma has to
// be followed by another name.
Result<std::vector<ast::Identifier>> parse_identifier_list_to_rparen(Parser& p) {
  std::vector<ast::Identifier> names;
  for (;;) {
    TW_TRY(ast::Identifier name, expect_identifier(p));
    names.push_back(std::move(name));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  return names;
}

Result<std::vector<ast::VerticaParameter>> parse_vertica_parameter_list(Parser& p) {
  std::vector<ast::VerticaParameter> params;
  // Also entered after the "(", but here an empty list is allowed; the match has already consumed
  // the ")".
  if (p.match(TokenType::RParen)) return params;
  std::unordered_set<std::string> seen;
  for (;;) {
    TW_TRY(ast::Identifier name, expect_identifier(p));
    // Names are compared in lower case, so `Foo = 1, foo = 2` is refused as a duplicate. The
    // parameter itself keeps the spelling written.
    std::string key = ascii_lower(name.name);
    if (!seen.insert(std::move(key)).second) return p.error_at_current("Duplicate parameter");
    TW_TRY(const Token* eq, p.expect(TokenType::Eq));
    (void)eq;
    ast::VerticaParameter param;
    param.name = std::move(name);
    TW_TRY(param.value_, parse_expression_stacked(p));
    params.push_back(std::move(param));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  return params;
}

}  // namespace tarnwick
