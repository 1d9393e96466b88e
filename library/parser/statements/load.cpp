// LOAD DATA (a file into a table) and EXPORT DATA (a query result out
// through a connection).
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/ddl/raw_text.h"
#include "parser/from/from.h"
#include "parser/statements/internal.h"

namespace tarnwick::statements_detail {

namespace {

// A string after `keyword`, or the error naming the keyword.
Result<std::string> string_after(Parser& p, std::string_view keyword) {
  // The type is checked before anything is consumed, so on a mismatch the error points at the
  // offending token and the cursor stays on it.
  if (!p.check(TokenType::String)) {
    return p.error_at_current_owned("Expected string literal after " + std::string(keyword));
  }
  return p.next_token_text();
}

}  // namespace

// The clauses are read in one fixed order, each optional one tried once. With SERDE written before
// INPUTFORMAT, SERDE is taken and INPUTFORMAT stays unread for the caller.
Result<Expression> parse_load_data(Parser& p) {
  TW_CHECK(p.expect(TokenType::Load));
  TW_TRY(const Token* data, p.advance());
  // DATA is recognised by its text. The word has already been consumed here, so the error position
  // is that of the token after it.
  if (!word_equal(data->text(), "data")) return p.error_at_current("Expected DATA after LOAD");
  ast::LoadData load;
  load.local = p.match(TokenType::Local);
  TW_CHECK(p.expect(TokenType::Inpath));
  TW_TRY(load.inpath, string_after(p, "INPATH"));
  load.overwrite = p.match(TokenType::Overwrite);
  TW_CHECK(p.expect(TokenType::Into));
  TW_CHECK(p.expect(TokenType::Table));
  TW_TRY(ast::TableRef table, parse_table_ref(p));
  load.table = box_table_ref(std::move(table));
  if (p.match(TokenType::Partition)) {
    TW_CHECK(p.expect(TokenType::LParen));
    // At least one `key = value` pair is required: both `()` and a trailing comma fail, because an
    // identifier is expected next.
    for (;;) {
      TW_TRY(ast::Identifier key, parse_with_span(p, [](Parser& q) { return expect_identifier_name(q); }));
      TW_CHECK(p.expect(TokenType::Eq));
      TW_TRY(Expression value, parse_expression_stacked(p));
      load.partition.emplace_back(std::move(key), std::move(value));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  if (p.match(TokenType::InputFormat)) {
    TW_TRY(load.input_format, string_after(p, "INPUTFORMAT"));
  }
  if (p.match(TokenType::Serde)) {
    TW_TRY(load.serde, string_after(p, "SERDE"));
  }
  return Expression::make<Kind::LoadData>(std::move(load));
}

Result<Expression> parse_export_data(Parser& p) {
  p.bump();  // EXPORT
  if (!p.match_identifier("DATA")) return p.error_at_current("Expected DATA after EXPORT");
  ast::Export e;
  if (p.match_text_seq({"WITH", "CONNECTION"})) {
    // A quoted part keeps its quotes in the dotted name.
    auto part = [&p]() -> Result<std::string> {
      if (p.check(TokenType::QuotedIdentifier)) {
        std::string text = token_sql(p, *p.current());
        p.bump();
        return text;
      }
      return expect_plain_identifier_name(p);
    };
    TW_TRY(std::string name, part());
    // At most two further parts are taken, so `a.b.c` is the longest name. The dot of a fourth
    // part is left over and fails at the AS check below.
    for (int extra = 0; extra < 2 && p.match(TokenType::Dot); ++extra) {
      TW_TRY(std::string next, part());
      name += '.';
      name += next;
    }
    e.connection = make_identifier_expression(std::move(name));
  }
  if (p.match_identifier("OPTIONS")) {
    TW_TRY(e.options, parse_ternary_list_to_rparen(p));
  }
  TW_CHECK(p.expect(TokenType::As));
  // The exported statement goes back through the general entry, so it gets the same depth guard
  // and dialect forms as a top-level one.
  TW_TRY(e.this_, parse_statement(p));
  return Expression::make<Kind::Export>(std::move(e));
}

}  // namespace tarnwick::statements_detail
