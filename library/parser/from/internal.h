// Small helpers shared by the FROM-item readers (not part of the parser's
// public surface).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "parser/core/parser.h"

namespace tarnwick::from_detail {

// The keyword-token set: the keyword types that may stand where a name is
// expected (the same 261 types as the parser's keyword-as-name set).
inline bool is_keyword_token_type(TokenType t) { return is_non_reserved_token_type(t); }

// The current token is a keyword of that set (names themselves excluded).
inline bool check_keyword_token(const Parser& p) {
  if (p.at_end()) return false;
  const TokenType t = p.peek_type();
  if (t == TokenType::Var || t == TokenType::Identifier || t == TokenType::QuotedIdentifier) return false;
  return is_keyword_token_type(t);
}

// An unquoted identifier without comments or span.
inline ast::Identifier plain_identifier(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return id;
}

inline Expression identifier_expression(ast::Identifier id) {
  return Expression::make<Kind::Identifier>(std::move(id));
}

inline Expression var_expression(std::string text) {
  ast::Var v;
  v.this_ = std::move(text);
  return Expression::make<Kind::Var>(std::move(v));
}

inline Expression boolean_expression(bool value) {
  ast::Boolean b;
  b.value_ = value;
  return Expression::make<Kind::Boolean>(std::move(b));
}

// A token directly after another (no byte between them).
inline bool adjacent(const Token& before, const Token& after) { return before.span.end == after.span.start; }

// The join hint after a join kind word: LOOP, HASH, REMOTE, or MERGE directly
// before JOIN; none (nothing consumed) otherwise.
std::optional<std::string> parse_join_hint(Parser& p);

// One expression, optionally wrapped in the ODBC escape { fn ... }; none
// when no expression starts at the cursor.
Result<std::optional<Expression>> parse_odbc_escape_expression(Parser& p);

// A simple value: a string, a number, NULL / UNKNOWN, TRUE / FALSE, or a name.
Result<Expression> parse_literal_value(Parser& p);

// `parse_primary` under one depth step and the stack layer.
Result<Expression> parse_primary_guarded(Parser& p);
// `parse_expression` under the stack layer only.
Result<Expression> parse_expression_in_stack(Parser& p);

}  // namespace tarnwick::from_detail
