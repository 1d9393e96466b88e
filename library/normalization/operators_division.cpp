// Division keeps its kind of quotient and its zero-divisor behaviour: casts
// make the source's quotient explicit, NULLIF, CASE or IF guard a zero
// divisor, and a ClickHouse division whose result could differ is refused
// under strict.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/operators_internal.h"
#include "normalization/other_scalar.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;
using A = OperatorAction;
using DT = ast::DataType;
using namespace norm;

namespace {

Expression make_div(Expression a, Expression b) { return make_binary<K::Div>(std::move(a), std::move(b)); }

Result<Expression> iff_division_branch(Expression node, const NormalizationContext& c) {
  auto& i = node.get<K::IfFunc>();
  auto& d = i.false_value->get<K::Div>();
  DT t = target_row(c).fraction_division_casts_to_real ? DT{DT::Float{std::nullopt, std::nullopt, true}}
                                                       : DT{DT::Double{}};
  *i.false_value = make_div(make_cast(std::move(d.left), std::move(t)), std::move(d.right));
  return node;
}

Result<Expression> clickhouse_division(Expression node, const NormalizationContext& c) {
  auto& d = node.get<K::Div>();
  const NumericKind kl = infer_numeric_kind(d.left);
  const NumericKind kr = infer_numeric_kind(d.right);
  if (kl == NumericKind::Integer && kr == NumericKind::Integer) {
    auto wl = integer_operand_type(d.left, c.source);
    auto wr = integer_operand_type(d.right, c.source);
    if (wl && wr) {
      const DT& t = wr->rank > wl->rank ? wr->type : wl->type;
      ast::BinaryFunc f;
      f.this_ = cast_to_integer_type(std::move(d.left), t);
      f.expression = cast_to_integer_type(std::move(d.right), t);
      // A reader whose division by zero gives NULL (SQLite's) keeps it
      // where intDiv fails: a divisor that is no nonzero number is
      // NULLIF(y, 0).
      if (source_row(c).division_by_zero_is_null && numeric_literal_class(f.expression).cls != 1) {
        std::vector<Expression> args;
        args.push_back(std::move(f.expression));
        args.push_back(make_number_literal(std::int64_t{0}));
        f.expression = make_named_function("NULLIF", std::move(args));
      }
      return Expression::make<K::IntDiv>(std::move(f));
    }
  }
  const std::string src = c.source_name();
  if (kl == NumericKind::Integer && kr == NumericKind::Integer) {
    return refuse(
        std::move(node), c,
        src + " integer division with unresolved operand widths cannot be preserved for ClickHouse");
  }
  if (kl == NumericKind::Unknown || kr == NumericKind::Unknown) {
    return refuse(std::move(node), c,
                  src + " division with unresolved operand types cannot be preserved for ClickHouse");
  }
  if (kl == NumericKind::Float || kr == NumericKind::Float) {
    const LiteralClass l = numeric_literal_class(d.left);
    const LiteralClass r = numeric_literal_class(d.right);
    const bool kept =
        (l.cls == 0 && r.cls == 1) || (l.cls == 1 && r.cls == 1 && std::isfinite(l.value / r.value));
    if (!kept) {
      return refuse(std::move(node), c,
                    src +
                        " floating-point division may error on zero or overflow, while ClickHouse returns a "
                        "non-finite Float64 value");
    }
    // Below strict the division stays as it was read.
    if (!c.strict) return node;
    d.left = normalize_float_cast_types(std::move(d.left), c.source);
    d.right = normalize_float_cast_types(std::move(d.right), c.source);
    return node;
  }
  return refuse(
      std::move(node), c,
      src +
          " decimal division precision, scale, rounding, and overflow semantics cannot be preserved "
          "for ClickHouse");
}

// The SafeDivide node is the parsed form of SAFE_DIVIDE: it is written as the
// call of that name would be.
Result<Expression> safe_division(Expression node, const NormalizationContext& c) {
  auto& s = node.get<K::SafeDivide>();
  return safe_divide_for_target(std::move(s.this_), std::move(s.expression), c);
}

Result<Expression> null_on_zero_division(Expression node, const NormalizationContext& c) {
  auto& d = node.get<K::Div>();
  // A division by zero that already gives NULL keeps only the dividend's cast.
  if (const NormalizationFeatures& t = target_row(c); t.division_by_zero_is_null) {
    DT to = t.fraction_division_casts_to_real ? DT{DT::Float{std::nullopt, std::nullopt, true}}
                                              : DT{DT::Double{}};
    return make_div(make_cast(std::move(d.left), std::move(to)), std::move(d.right));
  }
  std::vector<Expression> args;
  args.push_back(std::move(d.right));
  args.push_back(make_number_literal(std::int64_t{0}));
  Expression y = make_named_function("NULLIF", std::move(args));
  Expression x = std::move(d.left);
  switch (target_row(c).true_division_operand) {
    case TrueDivisionOperand::Kept:
      break;
    case TrueDivisionOperand::DoublePrecision:
      x = make_cast(std::move(x), custom_type("DOUBLE PRECISION"));
      break;
    case TrueDivisionOperand::Double:
      x = make_cast(std::move(x), DT{DT::Double{}});
      break;
    case TrueDivisionOperand::Float:
      x = make_cast(std::move(x), DT{DT::Float{}});
      break;
  }
  return make_div(std::move(x), std::move(y));
}

// x / NULLIF(y, 0), x % NULLIF(y, 0), MOD(x, NULLIF(y, 0)), DIV: a zero divisor
// gives NULL, the quotient or remainder is the target's own.
Result<Expression> guard_zero_divisor(Expression node) {
  auto guard = [](Expression& y) {
    std::vector<Expression> args;
    args.push_back(std::move(y));
    args.push_back(make_number_literal(std::int64_t{0}));
    y = make_named_function("NULLIF", std::move(args));
  };
  if (auto* d = node.get_if<K::Div>()) guard(d->right);
  if (auto* m = node.get_if<K::Mod>()) guard(m->right);
  if (auto* f = node.get_if<K::ModFunc>()) guard(f->expression);
  if (auto* i = node.get_if<K::IntDiv>()) guard(i->expression);
  return node;
}

// DuckDB's quotient of doubles: a zero divisor gives x times infinity
// (+/-infinity, NaN for 0 / 0, NULL for a NULL x), where PostgreSQL's
// division raises an error.
// A number-literal divisor decides the branch when written: PostgreSQL
// folds constants inside CASE too, so a zero divisor written in a branch
// not taken would still raise.
Result<Expression> infinity_on_zero_division(Expression node, const NormalizationContext& c) {
  auto& d = node.get<K::Div>();
  auto as_double = [](Expression e) { return make_cast(std::move(e), custom_type("DOUBLE PRECISION")); };
  Expression infinity = as_double(make_string_literal(std::string("Infinity")));
  const LiteralClass divisor = numeric_literal_class(d.right);
  if (divisor.cls == 0) return make_binary<K::Mul>(as_double(std::move(d.left)), std::move(infinity));
  if (divisor.cls == 1) return make_div(as_double(std::move(d.left)), std::move(d.right));
  TW_TRY(Expression x2, c.copy(d.left));
  TW_TRY(Expression y2, c.copy(d.right));
  Expression zero = make_binary<K::Eq>(std::move(y2), make_number_literal(std::int64_t{0}));
  ast::Case guard;
  guard.whens.emplace_back(std::move(zero),
                           make_binary<K::Mul>(as_double(std::move(x2)), std::move(infinity)));
  guard.else_ = make_div(as_double(std::move(d.left)), std::move(d.right));
  return Expression::make<K::Case>(std::move(guard));
}

// DuckDB divides by zero to an infinity of the dividend's sign (NaN for 0 /
// 0, NULL for a NULL dividend), where SQLite's quotient is NULL. SQLite
// holds an infinity, which a REAL literal past its range (9e999) reads as:
// a zero divisor gives x * 9e999. A number-literal zero divisor is
// x * 9e999; a divisor that is no number literal CASE WHEN y = 0 THEN
// x * 9e999 ELSE x / y END, the division then written as the other readers'
// is. SQLite holds no NaN (0 * 9e999 is NULL there): a zero-literal
// dividend, NaN wherever the divisor is zero, is reported (the form is
// written below strict); a dividend that is zero only at run time is not
// shown.
Result<Expression> infinity_product_on_zero_division(Expression node, const NormalizationContext& c) {
  auto& d = node.get<K::Div>();
  if (numeric_literal_class(d.left).cls == 0) {
    TW_CHECK(refuse(c, "a zero divided by a divisor that may be zero, which DuckDB gives as NaN"));
  }
  auto times_infinity = [](Expression x) {
    return make_binary<K::Mul>(std::move(x), make_number_literal(std::string("9e999")));
  };
  if (numeric_literal_class(d.right).cls == 0) return times_infinity(std::move(d.left));
  TW_TRY(Expression x2, c.copy(d.left));
  TW_TRY(Expression y2, c.copy(d.right));
  const auto* nullif = d.right.get_if<K::Function>();
  Expression quotient = std::move(node);
  if (!(nullif && word_equal(nullif->name, "NULLIF"))) {
    TW_TRY(quotient, null_on_zero_division(std::move(quotient), c));
  }
  ast::Case guard;
  guard.whens.emplace_back(make_binary<K::Eq>(std::move(y2), make_number_literal(std::int64_t{0})),
                           times_infinity(std::move(x2)));
  guard.else_ = std::move(quotient);
  return Expression::make<K::Case>(std::move(guard));
}

// A zero divisor of DuckDB's gives an infinity (NaN for 0 / 0) that no
// DOUBLE of the target holds (its quotient is NULL): a number-literal zero,
// or a divisor that may be zero when the query runs, is reported.
Result<Expression> zero_divisor_reported(Expression node, const NormalizationContext& c) {
  if (numeric_literal_class(node.get<K::Div>().right).cls == 0)
    return refuse(std::move(node), c, "a division by zero, which DuckDB gives as an infinity");
  return refuse(std::move(node), c,
                "a division by a divisor that may be zero, which DuckDB gives as an infinity or NaN");
}

Result<Expression> div_function(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (!word_equal(f.name, "div") || f.args.size() != 2) return node;
  Expression a = std::move(f.args[0]);
  Expression b = std::move(f.args[1]);
  using F = IntegerDivisionForm;
  const F form = target_row(c).integer_division_form;
  if (form == F::DivCallAsNumeric) {
    std::vector<Expression> args;
    args.push_back(std::move(a));
    args.push_back(std::move(b));
    return make_cast(make_named_function("DIV", std::move(args)), custom_type("NUMERIC"));
  }
  // // and DIV bind as tightly as / does: compound operands keep their grouping.
  // div() takes numerics, and DuckDB's // is an integer division of
  // integers only (of a decimal it is a true division): unless both operands
  // are integers the quotient is taken of a - a % b, a multiple of b, and
  // ROUND drops the last bits the division leaves.
  if (form == F::FloorDivOfMultiple) {
    const bool integers =
        infer_numeric_kind(a) == NumericKind::Integer && infer_numeric_kind(b) == NumericKind::Integer;
    a = paren_unless_simple(std::move(a));
    b = paren_unless_simple(std::move(b));
    ast::BinaryFunc i;
    if (integers) {
      i.this_ = std::move(a);
      i.expression = std::move(b);
      return make_cast(Expression::make<K::IntDiv>(std::move(i)), DT{DT::Decimal{}});
    }
    i.this_ = make_paren(make_binary<K::Sub>(a, make_binary<K::Mod>(a, b)));
    i.expression = std::move(b);
    return make_cast(
        make_named_function("ROUND", make_expression_list(Expression::make<K::IntDiv>(std::move(i)))),
        DT{DT::Decimal{}});
  }
  if (form == F::TruncatedRealQuotient) {
    Expression q = make_div(make_cast(std::move(a), custom_type("REAL")), std::move(b));
    return make_cast(make_cast(std::move(q), DT{DT::Int{std::nullopt, true}}), custom_type("REAL"));
  }
  if (c.to(kTsqlFamily)) return truncated_division_as_numeric(std::move(a), std::move(b), c.target);
  if (form == F::DivOperator) {
    // MySQL's a DIV b truncates toward zero as div() does.
    ast::BinaryFunc i;
    i.this_ = paren_unless_simple(std::move(a));
    i.expression = paren_unless_simple(std::move(b));
    return Expression::make<K::IntDiv>(std::move(i));
  }
  f.args[0] = std::move(a);
  f.args[1] = std::move(b);
  return node;
}

}  // namespace

Result<Expression> normalize_division(OperatorAction action, Expression node, const NormalizationContext& c) {
  switch (action) {
    case A::IffDivisionBranch:
      return iff_division_branch(std::move(node), c);
    case A::ClickHouseDivision:
      return clickhouse_division(std::move(node), c);
    case A::SafeDivision:
      return safe_division(std::move(node), c);
    case A::NullOnZeroDivision:
      return null_on_zero_division(std::move(node), c);
    case A::InfinityOnZeroDivision:
      return infinity_on_zero_division(std::move(node), c);
    case A::GuardZeroDivisor:
      return guard_zero_divisor(std::move(node));
    case A::InfinityProductOnZeroDivision:
      return infinity_product_on_zero_division(std::move(node), c);
    case A::ZeroDivisorReported:
      return zero_divisor_reported(std::move(node), c);
    case A::DivFunction:
      return div_function(std::move(node), c);
    default:
      return node;
  }
}

}  // namespace tarnwick
