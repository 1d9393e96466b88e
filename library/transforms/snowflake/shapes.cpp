/*
 * Builds the calls, literals, parentheses and conditionals that the Snowflake rewrites put in
 * place of other nodes. Operands are taken by value and moved into the new node, so callers hand
 * over their subtrees. Only string_text inspects a node without building one.
 */
#include "transforms/snowflake/shapes.h"

#include <utility>

#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/leaves.h"
#include "tree/build.h"
#include "tree/operator_kinds.h"

namespace tarnwick::snowflake {

Expression plain_call(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}

Expression number(std::int64_t n) { return make_number_literal(std::to_string(n)); }

Expression string_literal(std::string text) { return make_string_literal(std::move(text)); }

Expression grouped_operand(Expression e) {
  return kBinaryOperatorKinds.has(e.kind()) ? make_paren(std::move(e)) : std::move(e);
}

Expression iff(Expression condition, Expression yes, std::optional<Expression> no) {
  ast::IfFunc f;
  f.condition = std::move(condition);
  f.true_value = std::move(yes);
  // The ELSE is filled in here, so snowflake_node_form finds nothing to add to such a node.
  f.false_value = no ? std::move(*no) : Expression::unit(Kind::Null);
  return Expression::make<Kind::IfFunc>(std::move(f));
}

// The pointer refers into the literal itself, so it must not outlive or be used after moving that
// expression.
const std::string* string_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

}  // namespace tarnwick::snowflake
