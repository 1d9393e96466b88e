// VALUES lists: rows of expressions, with or without parentheses, an
// optional alias with column names, and set operations after the list.
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/queries/query.h"
#include "parser/statements/dml.h"

namespace tarnwick {

// The first token after VALUES fixes the form of the whole list. VALUES 1, 2 gives two tuples of
// one item, while VALUES (1, 2) gives one tuple of two, so both forms store their rows as tuples.
ExprResult parse_values(Parser& p, bool with_set_operations) {
  TW_TRY(const Token* kw, p.expect(TokenType::Values));
  (void)kw;
  ast::Values values;
  auto row_of = [](std::vector<Expression> items) {
    ast::Tuple t;
    t.expressions = std::move(items);
    return t;
  };
  bool ended = false;
  if (!p.check(TokenType::LParen)) {
    for (;;) {
      TW_TRY(Expression e, parse_expression_stacked(p));
      std::vector<Expression> row;
      row.push_back(std::move(e));
      values.expressions.push_back(row_of(std::move(row)));
      // Running out of input here skips the alias step below, which has nothing left to read.
      if (p.at_end()) {
        ended = true;
        break;
      }
      if (!p.match(TokenType::Comma)) break;
    }
  } else {
    for (;;) {
      TW_TRY(const Token* open, p.expect(TokenType::LParen));
      (void)open;
      TW_TRY(std::vector<Expression> items, parse_values_row_items(p));
      TW_TRY(const Token* close, p.expect(TokenType::RParen));
      (void)close;
      values.expressions.push_back(row_of(std::move(items)));
      if (p.at_end()) {
        ended = true;
        break;
      }
      if (!p.check(TokenType::Comma)) break;
      p.bump();
      // Where rows need parentheses, a comma that no row follows ends the list and stays consumed.
      // In other dialects the loop goes on, and its first expect fails on anything but an opening
      // parenthesis.
      if (p.features().values_rows_need_parens) {
        if (p.at_end()) {
          ended = true;
          break;
        }
        if (!p.check(TokenType::LParen)) break;
      }
    }
  }
  if (!ended) {
    bool has_alias = false;
    // Without AS, only a Var token is taken as the alias.
    if (const Token* t = p.current(); t && t->token_type == TokenType::Var) {
      p.bump();
      values.alias = make_identifier(std::string(t->text()));
      has_alias = true;
    } else if (p.check(TokenType::As)) {
      p.bump();
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      values.alias = make_identifier(std::move(name));
      has_alias = true;
    }
    // Column names need an alias before them; otherwise the parenthesis is left unread.
    if (has_alias && p.check(TokenType::LParen)) {
      p.bump();
      TW_TRY(values.column_aliases, parse_identifier_list(p));
      TW_TRY(const Token* close, p.expect(TokenType::RParen));
      (void)close;
    }
  }
  Expression node = Expression::make<Kind::Values>(std::move(values));
  // Passing false leaves a set operator after the list at the cursor for the caller.
  if (with_set_operations) return parse_set_operations(p, std::move(node));
  return node;
}

}  // namespace tarnwick
