// HANA JSON_VALUE, JSON_QUERY and JSON_TABLE in the standard SQL/JSON
// grammar with trailing options (RETURNING, the wrapper clause, ON EMPTY
// and ON ERROR behaviours), and the JSON_TABLE column list. The document,
// the path and column paths are operands below the comparison level.
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "parser/expressions/internal.h"
#include "parser/functions/call_operands.h"
#include "parser/functions/hana.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// RETURNING is held apart from the other options because its destination differs: JSON_QUERY
// stores the bare type, JSON_VALUE wraps it in an expression, and the JSON_TABLE readers never ask
// for it.
struct JsonOptionsRead {
  std::optional<ast::DataType> returning;
  ast::JsonOptions options;
};

Result<Expression> operand(Parser& p) {
  return stacked([&p] { return parse_call_operand(p); });
}

std::string upper_text(const Token& t) { return ascii_upper(t.text()); }

// RETURNING, then the wrapper clause (JSON_QUERY-like grammar only), then
// the ON EMPTY / ON ERROR behaviours, each at most once.
Result<JsonOptionsRead> sql_json_options(Parser& p, bool query_like, bool allow_returning) {
  JsonOptionsRead out;
  if (allow_returning && p.match(TT::Returning)) {
    TW_TRY(out.returning, parse_guarded_data_type(p));
  }
  // WITH has a token type of its own while WITHOUT is compared by its text. That comparison
  // dereferences the current token, so the end of input has to be ruled out first.
  if (query_like && !p.at_end() && (p.check(TT::With) || word_equal(p.current()->text(), "WITHOUT"))) {
    std::string wrapper = upper_text(*p.current());
    p.bump();
    // The clause is stored as normalised upper-case words without the closing WRAPPER: "with
    // unconditional array wrapper" becomes "WITH UNCONDITIONAL ARRAY". After WITHOUT the
    // conditional words are not taken, so WITHOUT CONDITIONAL WRAPPER fails at the WRAPPER check.
    if (wrapper == "WITH" && (p.check_text("CONDITIONAL") || p.check_text("UNCONDITIONAL"))) {
      wrapper += ' ';
      wrapper += upper_text(*p.current());
      p.bump();
    }
    if (p.match_text("ARRAY")) wrapper += " ARRAY";
    if (!p.match_text("WRAPPER")) return p.error_at_current("Expected WRAPPER");
    out.options.wrapper = std::move(wrapper);
  }
  // The two behaviours may come in either order. The loop ends at the first token that cannot
  // start one, such as ")" or ",", and leaves it for the caller to consume.
  while (!p.at_end()) {
    const bool starts = p.check_text("ERROR") || p.check(TT::Default) || p.check(TT::Null) ||
                        (query_like && p.check_text("EMPTY"));
    if (!starts) break;
    ast::SqlBehavior behavior;
    behavior.kind = upper_text(*p.current());
    p.bump();
    // EMPTY alone is not a behaviour. It needs a second word, and the two are kept together as
    // "EMPTY ARRAY" or "EMPTY OBJECT".
    if (behavior.kind == "EMPTY") {
      if (!p.check_text("ARRAY") && !p.check_text("OBJECT"))
        return p.error_at_current("Expected ARRAY or OBJECT");
      behavior.kind += ' ';
      behavior.kind += upper_text(*p.current());
      p.bump();
    } else if (behavior.kind == "DEFAULT") {
      if (query_like) return p.error_at_current("JSON_QUERY has no DEFAULT behavior");
      // DEFAULT is the one behaviour that carries a value: DEFAULT 0 ON EMPTY gives kind "DEFAULT"
      // with 0 in value_.
      TW_TRY(behavior.value_, operand(p));
    }
    TW_CHECK(p.expect(TT::On));
    std::optional<ast::SqlBehavior>* slot = nullptr;
    // After ON, the same words name the event instead of the behaviour, so EMPTY ARRAY ON EMPTY
    // uses EMPTY in both roles.
    if (p.match_text("EMPTY")) {
      slot = &out.options.on_empty;
    } else if (p.match_text("ERROR")) {
      slot = &out.options.on_error;
    } else {
      return p.error_at_current("Expected EMPTY or ERROR after ON");
    }
    // The slot is tested only once the whole clause has been read, so NULL ON EMPTY ERROR ON EMPTY
    // is reported at the token after the second clause.
    if (*slot) return p.error_at_current("Duplicate JSON behavior clause");
    *slot = std::move(behavior);
  }
  return out;
}

// Declared ahead because columns nest: a NESTED column reads a column list, which reads columns
// again.
Result<std::vector<Expression>> hana_json_columns(Parser& p);

// Both the top-level list and nested lists enter through here, so each nesting level passes
// through the guard. Calling hana_json_columns directly would bypass it.
Result<std::vector<Expression>> hana_json_columns_guarded(Parser& p) {
  return guarded(p, [&p] { return hana_json_columns(p); });
}

Expression schema_of(std::vector<Expression> columns) {
  ast::JSONSchema schema;
  schema.expressions = std::move(columns);
  return Expression::make<Kind::JSONSchema>(std::move(schema));
}

Result<Expression> hana_json_column(Parser& p) {
  ast::JSONColumnDef c;
  c.source_dialect = p.dialect();
  // Tested before the column name, since a nested entry has no name or type: NESTED PATH '$.items'
  // COLUMNS (...) holds only a path and its own schema.
  if (p.match_text("NESTED")) {
    if (!p.match_text("PATH")) return p.error_at_current("Expected PATH in JSON_TABLE column");
    TW_TRY(c.path, operand(p));
    TW_TRY(std::vector<Expression> nested, hana_json_columns_guarded(p));
    c.nested_schema = schema_of(std::move(nested));
    return Expression::make<Kind::JSONColumnDef>(std::move(c));
  }
  TW_TRY(ast::Identifier name, expect_identifier(p));
  c.this_ = identifier_node(std::move(name));
  const bool ordinality = p.match_text_seq({"FOR", "ORDINALITY"});
  if (ordinality) {
    c.ordinality = boolean_node(true);
  } else {
    TW_TRY(c.data_type, parse_guarded_data_type(p));
  }
  if (p.match_text_seq({"FORMAT", "JSON"})) {
    c.format_json = true;
    if (p.match_text("ENCODING")) {
      if (!(p.check_text("UTF8") || p.check_text("UTF16") || p.check_text("UTF32"))) {
        return p.error_at_current("Expected UTF8, UTF16, or UTF32");
      }
      c.encoding = upper_text(*p.current());
      p.bump();
    }
  }
  // An ordinality column numbers the rows and reads no document value, so it ends here without a
  // path or behaviours.
  if (ordinality) return Expression::make<Kind::JSONColumnDef>(std::move(c));
  if (!p.match_text("PATH")) return p.error_at_current("Expected PATH in JSON_TABLE column");
  TW_TRY(c.path, operand(p));
  // FORMAT JSON selects the JSON_QUERY-like grammar: the wrapper clause and EMPTY ARRAY are
  // accepted and DEFAULT is refused. RETURNING is off because the column has already stated its
  // type.
  TW_TRY(JsonOptionsRead options, sql_json_options(p, c.format_json, false));
  c.options = std::move(options.options);
  return Expression::make<Kind::JSONColumnDef>(std::move(c));
}

Result<std::vector<Expression>> hana_json_columns(Parser& p) {
  if (!p.match_text("COLUMNS")) return p.error_at_current("Expected COLUMNS in JSON_TABLE");
  TW_CHECK(p.expect(TT::LParen));
  std::vector<Expression> columns;
  // A column is read before the comma is tested, so the list holds at least one column and a comma
  // must be followed by another.
  for (;;) {
    TW_TRY(Expression column, hana_json_column(p));
    columns.push_back(std::move(column));
    if (!p.match(TT::Comma)) break;
  }
  TW_CHECK(p.expect(TT::RParen));
  return columns;
}

}  // namespace

// Starts after the opening parenthesis and consumes the closing one. `upper` must be the
// upper-case name; a name other than JSON_TABLE or JSON_QUERY produces a JSONValue node.
Result<Expression> parse_hana_json_function(Parser& p, std::string_view upper) {
  TW_TRY(Expression document, operand(p));
  TW_CHECK(p.expect(TT::Comma));
  TW_TRY(Expression path, operand(p));
  const bool table = upper == "JSON_TABLE";
  std::vector<Expression> columns;
  // COLUMNS comes between the path and the behaviours, as in JSON_TABLE(doc, '$' COLUMNS (...)
  // ERROR ON ERROR), so it must be read before the options.
  if (table) {
    TW_TRY(columns, hana_json_columns_guarded(p));
  }
  TW_TRY(JsonOptionsRead read, sql_json_options(p, upper == "JSON_QUERY", !table));
  TW_CHECK(p.expect(TT::RParen));
  if (table) {
    ast::JSONTable t;
    t.source_dialect = p.dialect();
    t.options = std::move(read.options);
    t.this_ = std::move(document);
    t.schema = schema_of(std::move(columns));
    t.path = std::move(path);
    return Expression::make<Kind::JSONTable>(std::move(t));
  }
  if (upper == "JSON_QUERY") {
    ast::JsonExtractFunc q;
    q.source_dialect = p.dialect();
    q.options = std::move(read.options);
    q.this_ = std::move(document);
    q.path = std::move(path);
    q.returning = std::move(read.returning);
    return Expression::make<Kind::JsonQuery>(std::move(q));
  }
  ast::JSONValue v;
  v.source_dialect = p.dialect();
  v.options = std::move(read.options);
  v.this_ = std::move(document);
  v.path = std::move(path);
  if (read.returning) v.returning = Expression::make<Kind::DataType>(std::move(*read.returning));
  return Expression::make<Kind::JSONValue>(std::move(v));
}

}  // namespace tarnwick
