// Small helpers shared by the parser's area files (not part of the parser's
// public surface). Every area's private helpers live in the one namespace
// `parser_detail`; the ones more than one area uses are here.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/common/this_text_record.h"
#include "expressions/nodes/leaves.h"
#include "expressions/records_fwd.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"

namespace tarnwick::parser_detail {

// ------------------------------------------------------------ token tests

// A keyword of the keyword-as-name set (never a name token itself).
inline bool is_keyword_token_type(TokenType t) { return is_non_reserved_token_type(t); }
inline bool check_keyword_token(const Parser& p) {
  return !p.at_end() && is_keyword_token_type(p.peek_type());
}

// A token directly after another (no byte between them).
inline bool adjacent(const Token& before, const Token& after) { return before.span.end == after.span.start; }

// A copy of a token's comment list. Most lists are empty, and an empty one
// is then had without a call.
inline std::vector<std::string> copy_comments(const std::vector<std::string>& comments) {
  if (comments.empty()) [[likely]]
    return {};
  return comments;
}

// Copies of the comments attached before the current token (empty at the end).
inline std::vector<std::string> current_comments(const Parser& p) {
  const Token* t = p.current();
  return t ? copy_comments(t->comments()) : std::vector<std::string>{};
}

// ------------------------------------------------------------ node builders

// An unquoted identifier without comments or span.
inline ast::Identifier plain_identifier(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return id;
}

inline Expression identifier_node(ast::Identifier id) {
  return Expression::make<Kind::Identifier>(std::move(id));
}

inline Expression var_node(std::string text) {
  ast::Var v;
  v.this_ = std::move(text);
  return Expression::make<Kind::Var>(std::move(v));
}

inline Expression boolean_node(bool value) {
  ast::Boolean b;
  b.value_ = value;
  return Expression::make<Kind::Boolean>(std::move(b));
}

inline Expression column_node(ast::Identifier name) {
  ast::Column c;
  c.name = std::move(name);
  return box_column_expression(std::move(c));
}

// A Column of one unquoted name, no table.
inline Expression column_of(std::string name) { return column_node(make_identifier(std::move(name))); }

}  // namespace tarnwick::parser_detail
