// Arms of the second half for BigQuery's error-free arithmetic:
// SAFE_DIVIDE's NULL on a zero divisor written out as a guard (with a
// fractional dividend where the target divides integers as integers),
// SAFE_SUBTRACT and SAFE_MULTIPLY as the nodes the generator spells per
// target.
#include <utility>

#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar.h"
#include "normalization/other_scalar_arms.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace other_scalar {

namespace {
using K = Kind;
using DT = ast::DataType;

Expression if_func(Expression condition, Expression value, std::optional<std::string> name) {
  ast::IfFunc i;
  i.condition = std::move(condition);
  i.true_value = std::move(value);
  i.false_value = Expression::make<K::Null>();
  i.original_name = std::move(name);
  return Expression::make<K::IfFunc>(std::move(i));
}

// The quotient has a fraction, as SAFE_DIVIDE's does: a target that divides
// integers as integers is given a dividend of a type with one.
Expression fractional_dividend(Expression x, const NormalizationFeatures& t) {
  if (t.fraction_division_casts_to_real)
    return make_cast(std::move(x), DT{DT::Float{std::nullopt, std::nullopt, true}});
  switch (t.true_division_operand) {
    case TrueDivisionOperand::Kept:
      return x;
    case TrueDivisionOperand::DoublePrecision:
      return make_cast(std::move(x), custom_type("DOUBLE PRECISION"));
    case TrueDivisionOperand::Double:
      return make_cast(std::move(x), DT{DT::Double{}});
    case TrueDivisionOperand::Float:
      return make_cast(std::move(x), DT{DT::Float{}});
  }
  return x;
}

Result<Expression> guarded_quotient(Expression dividend, Expression divisor, const NormalizationContext& c) {
  Expression x = paren_unless_simple(std::move(dividend));
  Expression y = paren_unless_simple(std::move(divisor));
  TW_TRY(Expression y_test, c.copy(y));
  Expression zero_test = make_binary<K::Neq>(std::move(y_test), make_number_literal(std::int64_t{0}));
  const NormalizationFeatures& t = target_row(c);
  x = fractional_dividend(std::move(x), t);
  Expression quotient = make_binary<K::Div>(std::move(x), std::move(y));
  if (t.null_guard_form == NullGuardForm::Case) {
    ast::Case k;
    k.whens.emplace_back(std::move(zero_test), std::move(quotient));
    k.else_ = Expression::make<K::Null>();
    return Expression::make<K::Case>(std::move(k));
  }
  return if_func(std::move(zero_test), std::move(quotient),
                 t.null_guard_form == NullGuardForm::Iff ? std::optional<std::string>("IFF") : std::nullopt);
}

}  // namespace

}  // namespace other_scalar

// ClickHouse divides floats without failing and decimals by their own
// rules: a float quotient gets the guard against a zero divisor and
// overflow; a decimal or unknown one is refused under strict.
Result<Expression> safe_divide_for_target(Expression x, Expression y, const NormalizationContext& c) {
  using namespace other_scalar;
  if (target_row(c).safe_divide_float_guard) {
    const NumericKind kind = quotient_numeric_kind(x, y);
    if (kind == NumericKind::Float) return build_float_safe_divide(std::move(x), std::move(y), c);
    TW_CHECK(refuse(c, kind == NumericKind::Decimal
                           ? "BigQuery SAFE_DIVIDE with decimal operand types cannot be preserved"
                           : "BigQuery SAFE_DIVIDE with unresolved operand types cannot be preserved"));
  }
  if (c.to(norm::kSparkDatabricks)) return fresh("TRY_DIVIDE", std::move(x), std::move(y));
  return guarded_quotient(std::move(x), std::move(y), c);
}

namespace other_scalar {

Result<Expression> safe_divide_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  return safe_divide_for_target(std::move(f.args[0]), std::move(f.args[1]), c);
}

Result<Expression> safe_subtract_arm(ast::Function f, const NormalizationContext&) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  ast::ThisExpressionRecord r;
  r.this_ = std::move(f.args[0]);
  r.expression = std::move(f.args[1]);
  return Expression::make<K::SafeSubtract>(std::move(r));
}

Result<Expression> safe_multiply_arm(ast::Function f, const NormalizationContext&) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  ast::ThisExpressionRecord r;
  r.this_ = std::move(f.args[0]);
  r.expression = std::move(f.args[1]);
  return Expression::make<K::SafeMultiply>(std::move(r));
}

}  // namespace other_scalar

}  // namespace tarnwick
