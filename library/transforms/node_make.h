// Small constructors of the plain nodes that rewrites build: generic calls,
// identifiers, binary operators. Every field they do not name stays empty:
// calls are unqualified, unquoted and not DISTINCT; identifiers are unquoted
// and carry no comments or position; nothing carries an inferred type.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "expressions/records_fwd.h"

namespace tarnwick::build {

inline ast::Identifier identifier(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return id;
}

inline Expression call(std::string name, std::vector<Expression> args) {
  ast::Function f;
  f.name = std::move(name);
  f.args = std::move(args);
  return Expression::make<Kind::Function>(std::move(f));
}

// A node of a binary-operator kind (`Or`, `And`, `Eq`, ...).
template <Kind K>
Expression binary(Expression left, Expression right) {
  typename ast::KindRecord<K>::type op;
  op.left = std::move(left);
  op.right = std::move(right);
  return Expression::make<K>(std::move(op));
}

inline Expression number(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(text)}));
}

}  // namespace tarnwick::build
