// STRCMP(a, b) of the MySQL family for a target without it:
//   CASE WHEN a < b THEN -1 WHEN a > b THEN 1 WHEN a = b THEN 0 END
// (NULL where an operand is NULL), both operands compared as text as
// STRCMP compares them.
#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

Expression as_text(Expression e) {
  if (plain_string_text(e) != nullptr) return e;
  return make_cast(std::move(e), DT{DT::VarChar{}});
}

}  // namespace

Result<Expression> strcmp_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2 || !source_row(c).strcmp_call || target_row(c).strcmp_call) return node;
  auto& a = args_of(node);
  Expression left = as_text(std::move(a[0]));
  Expression right = as_text(std::move(a[1]));
  TW_TRY(Expression left2, c.copy(left));
  TW_TRY(Expression left3, c.copy(left));
  TW_TRY(Expression right2, c.copy(right));
  TW_TRY(Expression right3, c.copy(right));
  ast::Case order;
  order.whens.emplace_back(make_binary<K::Lt>(std::move(left), std::move(right)), number(-1));
  order.whens.emplace_back(make_binary<K::Gt>(std::move(left2), std::move(right2)), number(1));
  order.whens.emplace_back(make_binary<K::Eq>(std::move(left3), std::move(right3)), number(0));
  return Expression::make<K::Case>(std::move(order));
}

}  // namespace tarnwick::scalar
