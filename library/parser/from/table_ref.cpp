// Table names: a dotted name of one to three parts (catalog, schema, name,
// with the wildcard forms where the read dialect has them) or Snowflake's
// IDENTIFIER(...) reference, as a TableRef record.
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/from/from.h"

namespace tarnwick {

// Reads the table reference at the cursor into a TableRef. IDENTIFIER directly followed by a
// parenthesis is tried first and returns early with identifier_func set and no name parts.
// Otherwise the first part is read, and whether it is the name, schema or catalog stays open until
// the dots after it have been seen. Trailing comments are collected after the last token of the
// reference, so nothing further may be consumed before that step.
Result<ast::TableRef> parse_table_ref(Parser& p) {
  ast::TableRef table;
  if (const Token* t = p.current()) table.leading_comments = t->comments();
  if (p.check_identifier("IDENTIFIER") && p.check_next(TokenType::LParen)) {
    p.position += 2;
    Expression arg;
    const TokenType tt = p.peek_type();
    if (tt == TokenType::Dollar) {
      p.bump();
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      ast::Var v;
      // The dollar sign is a token of its own, so it is put back: $ followed by tbl gives a Var
      // holding "$tbl".
      v.this_ = "$" + name;
      arg = Expression::make<Kind::Var>(std::move(v));
    } else if (tt == TokenType::Parameter || tt == TokenType::Placeholder) {
      p.bump();
      arg = Expression::make<Kind::Placeholder>();
    } else if (tt == TokenType::String && !p.at_end()) {
      arg = make_string_literal(std::string(p.current()->text()));
      p.bump();
    } else {
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      arg = make_identifier_expression(std::move(name));
    }
    TW_TRY(const Token* rparen, p.expect(TokenType::RParen));
    std::vector<Expression> args;
    args.push_back(std::move(arg));
    table.identifier_func = make_function_expression("IDENTIFIER", std::move(args));
    table.trailing_comments = rparen->trailing_comments();
    return table;
  }
  TW_TRY(ast::Identifier first, parse_table_name_part(p));
  if (!p.check(TokenType::Dot)) {
    table.name = std::move(first);
    // Runs only when no dot follows, and after the name is set, because the helper works on the
    // table record in place.
    split_quoted_table_path(p, table);
  } else {
    p.bump();
    const bool wildcards = p.features().table_name_wildcards;
    // Two dots in a row: a..b gives catalog a, an explicitly assigned empty schema, and name b.
    if (p.check(TokenType::Dot)) {
      p.bump();
      TW_TRY(ast::Identifier name, parse_table_name_part(p));
      table.catalog = std::move(first);
      table.schema = ast::Identifier{};
      table.name = std::move(name);
    } else if (wildcards && p.check(TokenType::Star)) {
      p.bump();
      table.schema = std::move(first);
      table.name = make_identifier("*");
    } else {
      // The role of this part depends on the next token: a.b is schema a and name b, while a.b.c
      // is catalog a, schema b and name c. No fourth part is read.
      TW_TRY(ast::Identifier second, parse_table_name_part(p));
      if (p.check(TokenType::Dot)) {
        p.bump();
        if (wildcards && p.check(TokenType::Star)) {
          p.bump();
          table.catalog = std::move(first);
          table.schema = std::move(second);
          table.name = make_identifier("*");
        } else {
          TW_TRY(ast::Identifier third, parse_table_name_part(p));
          table.catalog = std::move(first);
          table.schema = std::move(second);
          table.name = std::move(third);
        }
      } else {
        table.schema = std::move(first);
        table.name = std::move(second);
      }
    }
  }
  table.trailing_comments = p.previous_trailing_comments();
  return table;
}

}  // namespace tarnwick
