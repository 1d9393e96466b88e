// ClickHouse's built-ins by their own names, read for the other targets as
// the nodes that say the same thing, which each target then writes in its
// own form: intDiv(a, b) is the integer division that truncates toward
// zero (DIV, `//`, a cast of the quotient), intDivOrZero that division with
// 0 for a zero divisor, modulo(a, b) the remainder of the dividend's sign,
// multiIf(c1, v1, ..., otherwise) a searched CASE and uniqExact(x) the count
// of distinct values.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;

Expression int_div(Expression a, Expression b) {
  ast::BinaryFunc div;
  div.this_ = paren_if_arithmetic(std::move(a));
  div.expression = paren_if_arithmetic(std::move(b));
  return Expression::make<K::IntDiv>(std::move(div));
}

}  // namespace

Result<Expression> int_div_call(Expression node, const NormalizationContext&) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  return int_div(std::move(a[0]), std::move(a[1]));
}

// The divisor is written twice: once tested for zero, once divided by.
Result<Expression> int_div_or_zero_call(Expression node, const NormalizationContext&) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  Expression zero_divisor = make_binary<K::Eq>(paren_if_arithmetic(Expression(a[1])), number(0));
  return case_when(std::move(zero_divisor), number(0), int_div(std::move(a[0]), std::move(a[1])));
}

Result<Expression> modulo_call(Expression node, const NormalizationContext&) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  return make_binary<K::Mod>(paren_if_arithmetic(std::move(a[0])), paren_if_arithmetic(std::move(a[1])));
}

// multiIf takes pairs of a condition and its value, then the value of no
// condition: an odd count of three or more.
Result<Expression> multi_if_call(Expression node, const NormalizationContext&) {
  const std::size_t n = arity(node);
  if (n < 3 || n % 2 == 0) return node;
  auto& a = args_of(node);
  ast::Case c;
  for (std::size_t i = 0; i + 1 < n; i += 2) c.whens.emplace_back(std::move(a[i]), std::move(a[i + 1]));
  c.else_ = std::move(a[n - 1]);
  return Expression::make<K::Case>(std::move(c));
}

// uniqExact of several arguments counts distinct tuples, which only some
// targets' COUNT(DISTINCT ...) takes: that stays as read.
Result<Expression> uniq_exact_call(Expression node, const NormalizationContext&) {
  if (arity(node) != 1 || node.get<K::Function>().distinct) return node;
  ast::CountFunc count;
  count.this_ = std::move(args_of(node)[0]);
  count.distinct = true;
  return Expression::make<K::Count>(std::move(count));
}

}  // namespace tarnwick::scalar
