// Small builders the DuckDB rewrites share: parentheses, casts, NULL tests,
// CASE, intervals and calls, each a new node without comments.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "tree/build.h"

namespace tarnwick::duckdb_build {

// Wraps without looking at what it gets, so an operand already in parentheses ends up with two
// pairs.
inline Expression paren(Expression e) {
  ast::Paren p;
  p.this_ = std::move(e);
  return Expression::make<Kind::Paren>(std::move(p));
}

inline Expression cast(Expression e, ast::DataType to) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(to);
  return Expression::make<Kind::Cast>(std::move(c));
}

// Shares the Cast payload with cast() and differs only in the node kind; in DuckDB a failed
// TRY_CAST gives NULL instead of an error.
inline Expression try_cast(Expression e, ast::DataType to) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(to);
  return Expression::make<Kind::TryCast>(std::move(c));
}

// With negated set, the flag makes a single IS NOT NULL node, whereas negate(is_null(x)) puts a
// NOT node around the test.
inline Expression is_null(Expression e, bool negated = false) {
  ast::IsNull n;
  n.this_ = std::move(e);
  n.not_ = negated;
  return Expression::make<Kind::IsNull>(std::move(n));
}

inline Expression negate(Expression e) {
  ast::UnaryOp n;
  n.this_ = std::move(e);
  return Expression::make<Kind::Not>(std::move(n));
}

// The pairs are condition and result, tested in the order given. An empty else_ leaves out the
// ELSE branch, so a row that matches no condition gives NULL.
inline Expression searched_case(std::vector<std::tuple<Expression, Expression>> whens,
                                std::optional<Expression> else_) {
  ast::Case c;
  c.whens = std::move(whens);
  c.else_ = std::move(else_);
  return Expression::make<Kind::Case>(std::move(c));
}

inline Expression interval(Expression amount, ast::IntervalUnit unit) {
  ast::Interval i;
  i.this_ = std::move(amount);
  i.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{unit, false}};
  return Expression::make<Kind::Interval>(std::move(i));
}

// Arguments keep their order. One passed as an lvalue is copied and one passed with std::move is
// consumed, so a caller can reuse an operand, as round_to_digits does with d in its POWER call.
template <class... A>
Expression call(std::string name, A&&... args) {
  std::vector<Expression> list;
  list.reserve(sizeof...(A));
  (list.push_back(std::forward<A>(args)), ...);
  return make_function_expression(std::move(name), std::move(list));
}

// A negative value becomes one literal with its sign in the text, "-5", not a Neg node around 5.
inline Expression number(long long n) { return make_number_literal(std::to_string(n)); }

// The text of a plain string literal; nullptr for any other node.
inline const std::string* string_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* s = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  // The pointer leads into e, so it must not be used once e is moved from or destroyed.
  return s ? &s->_0 : nullptr;
}

// The text of a number literal; nullptr for any other node.
inline const std::string* number_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* s = lit ? lit->get_if<ast::Literal::Number>() : nullptr;
  // The text is returned as written, so a caller can look for a point or an exponent in it. A Neg
  // node around a number gives nullptr.
  return s ? &s->_0 : nullptr;
}

}  // namespace tarnwick::duckdb_build
