// Small helpers shared by the query readers (not part of the parser's
// public surface).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "parser/core/core.h"
#include "parser/expressions/expressions.h"
#include "parser/core/parser.h"
#include "parser/queries/query.h"
#include "parser/queries/query_records.h"

namespace tarnwick::query_detail {

// The type of the token `offset` places after the current one, when there is
// such a token.
inline std::optional<TokenType> type_at(const Parser& p, std::size_t offset) {
  const Token* t = p.token_at_offset(offset);
  if (!t) return std::nullopt;
  return t->token_type;
}

// A keyword token of the keyword-name set (never Var / Identifier / quoted).
inline bool is_keyword_type(TokenType t) { return is_non_reserved_token_type(t); }
inline bool check_keyword_token(const Parser& p) {
  return !p.at_end() && is_keyword_type(p.peek_type());
}

// A name token: Identifier, QuotedIdentifier or Var.
inline bool is_name_token(TokenType t) {
  return t == TokenType::Identifier || t == TokenType::QuotedIdentifier || t == TokenType::Var;
}

// The parser's guarded-entry rule and stack-extension facility.
template <class F>
auto run_stacked(F body) -> std::invoke_result_t<F&> {
  return stacked(body);
}
template <class F>
auto run_guarded(Parser& p, F body) -> std::invoke_result_t<F&> {
  return guarded(p, body);
}

// parse_expression under the stack-extension facility.
inline Result<Expression> stacked_expression(Parser& p) {
  return run_stacked([&p]() { return parse_expression(p); });
}

// A primary read under one depth step and the stack-extension facility.
inline Result<Expression> guarded_primary(Parser& p) {
  return run_guarded(p, [&p]() { return parse_primary(p); });
}

// Copies of the comments attached before the current token.
inline std::vector<std::string> current_comments(const Parser& p) {
  const Token* t = p.current();
  return t ? t->comments : std::vector<std::string>{};
}

inline Expression identifier_node(ast::Identifier id) {
  return Expression::make<Kind::Identifier>(std::move(id));
}

inline Expression column_node(ast::Identifier name) {
  ast::Column c;
  c.name = std::move(name);
  return box_column_expression(std::move(c));
}

inline bool is_set_operation_kind(Kind k) {
  return k == Kind::Union || k == Kind::Intersect || k == Kind::Except;
}

// Calls `fn` with the shared fields of a Union / Intersect / Except record.
template <class E, class F>
decltype(auto) with_set_operation(E& e, F&& fn) {
  switch (e.kind()) {
    case Kind::Intersect:
      return fn(e.template get<Kind::Intersect>());
    case Kind::Except:
      return fn(e.template get<Kind::Except>());
    default:
      return fn(e.template get<Kind::Union>());
  }
}

// The display text of an expression as the tree's debug form gives it for
// the simple kinds (literal value, TRUE/FALSE, NULL, names, "*").
std::string display_text(const Expression& e);

}  // namespace tarnwick::query_detail
