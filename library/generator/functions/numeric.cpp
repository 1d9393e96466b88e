// Rounding, powers, remainders, the error-free arithmetic calls and the
// approximate distinct counts.
#include <optional>
#include <string>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/expressions/operators.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/typed_functions.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// CEIL / FLOOR (x[, digits]) or (x TO unit). A node with both cannot be
// written without losing one of them, so it is refused.
Status write_rounding(Generator& g, std::string_view name, const Expression& x,
                      const std::optional<Expression>& digits, const std::optional<Expression>& to) {
  if (digits && to) {
    std::string feature(name);
    feature += " with both a digit count and a TO unit";
    return unsupported_for_dialect_error(g, std::move(feature));
  }
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, x));
  // At most one of the two is set after the check above, so the order of these tests does not
  // matter. The forms are CEIL(x TO unit), CEIL(x, 2) and plain CEIL(x).
  if (to) {
    write_space(g);
    write_keyword(g, "TO");
    write_space(g);
    TW_CHECK(generate_guarded(g, *to));
  } else if (digits) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *digits));
  }
  write_char(g, ')');
  return {};
}

// An operand of `%` that is itself arithmetic is parenthesized.
Status write_remainder_operand(Generator& g, const Expression& e) {
  // MOD(a + b, 3) must become (a + b) % 3, since a + b % 3 would take the remainder of b alone.
  // Mod and ModFunc are in the list because a % b % c groups from the left: MOD(a, MOD(b, c))
  // needs a % (b % c).
  switch (e.kind()) {
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod:
    case Kind::ModFunc:
      write_char(g, '(');
      TW_CHECK(generate_guarded(g, e));
      write_char(g, ')');
      return {};
    default:
      return generate_guarded(g, e);
  }
}

}  // namespace

Status generate_ceil(Generator& g, const Rec<Kind::Ceil>& node) {
  return write_rounding(g, "CEIL", node.this_, node.decimals, node.to);
}

Status generate_floor(Generator& g, const Rec<Kind::Floor>& node) {
  // Floor keeps its digit count in scale, where Ceil keeps it in decimals.
  return write_rounding(g, "FLOOR", node.this_, node.scale, node.to);
}

Status generate_round(Generator& g, const Rec<Kind::Round>& node) {
  write_keyword(g, "ROUND");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  if (node.decimals) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *node.decimals));
  }
  write_char(g, ')');
  return {};
}

namespace {

// An operand of `**`, which binds tighter than every other operator: an
// operator node is parenthesized so that POWER(a + b, 2) stays (a + b) ** 2.
Status write_power_operand(Generator& g, const Expression& e) {
  // Neg, Not and Power are tested by kind, apart from the kinds that operator_spelling reports.
  // Without the parentheses a negated base would come out as -a ** 2, which reads as -(a ** 2),
  // and a nested power would depend on how the target groups a chain of **.
  const bool wrap = e.is(Kind::Neg) || e.is(Kind::Not) || e.is(Kind::Power) || operator_spelling(g, e.kind());
  if (!wrap) return generate_guarded(g, e);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, e));
  write_char(g, ')');
  return {};
}

}  // namespace

// Parentheses are needed only in the operator form; in POWER(a, b) the comma already keeps the
// operands apart.
Status generate_power(Generator& g, const Rec<Kind::Power>& node) {
  if (!g.f().typed.power_operator) return generate_binary_function(g, "POWER", node.this_, node.expression);
  TW_CHECK(write_power_operand(g, node.this_));
  write(g, " ** ");
  return write_power_operand(g, node.expression);
}

Status generate_mod_func(Generator& g, const Rec<Kind::ModFunc>& node) {
  if (!g.f().typed.mod_function_as_operator)
    return generate_binary_function(g, "MOD", node.this_, node.expression);
  {
    // The inner braces end this mark's lifetime before " % " is written, so it covers the left
    // operand alone. The right operand must not be written while it is alive.
    const FirstArgumentMark leading(g, node.this_.payload(), opens_call_arguments(g, &node));
    TW_CHECK(write_remainder_operand(g, node.this_));
  }
  write(g, " % ");
  return write_remainder_operand(g, node.expression);
}

Status generate_safe_arithmetic(Generator& g, std::string_view operation, const Expression& first,
                                const Expression& second) {
  // The operation is the bare verb: ADD becomes TRY_ADD or SAFE_ADD, depending on the target.
  std::string name(g.f().typed.safe_arithmetic_try_names ? "TRY_" : "SAFE_");
  name += operation;
  return generate_binary_function(g, name, first, second);
}

// The target's flags are tested in order and the first match decides: the
// APPROXIMATE_COUNT_DISTINCT call, the APPROXIMATE COUNT(DISTINCT ...) form, a refusal, and last a
// call under the target's own name. count_spelling matters only for that last one.
Status generate_approx_distinct(Generator& g, const Rec<Kind::ApproxDistinct>& node, bool count_spelling) {
  const TypedFunctionFeatures& f = g.f().typed;
  if (f.approximate_count_distinct_call) {
    // These modifiers are refused before anything is written. A filter is not among them because
    // it can be rewritten below.
    if (node.ignore_nulls || node.having_max || !node.order_by.empty() || node.limit) {
      return refuse("approximate distinct aggregate modifiers", "vertica");
    }
    // The filter becomes a CASE argument; the copy keeps the input intact.
    ast::AggFunc copy = node;
    if (copy.filter) {
      // FILTER (WHERE c) over x becomes CASE WHEN c THEN x END. The CASE has no ELSE, so a row
      // that fails the filter yields NULL, which a distinct count does not count.
      ast::Case c;
      c.whens.emplace_back(std::move(*copy.filter), std::move(copy.this_));
      copy.this_ = Expression::make<Kind::Case>(std::move(c));
      // Moving the value out leaves the optional engaged, so without this reset the copy would
      // still carry a filter beside the CASE.
      copy.filter.reset();
    }
    copy.name.reset();
    // The call name already says DISTINCT, so the copy drops the flag.
    copy.distinct = false;
    return generate_aggregate_call(g, "APPROXIMATE_COUNT_DISTINCT", copy);
  }
  if (f.approximate_count_keyword) {
    if (node.ignore_nulls || node.having_max || !node.order_by.empty() || node.limit) {
      return unsupported_for_dialect_error(g, "approximate distinct aggregate modifiers");
    }
    write_keyword(g, "APPROXIMATE COUNT");
    write_char(g, '(');
    write_keyword(g, "DISTINCT");
    write_space(g);
    if (node.filter) {
      // COUNT(DISTINCT ...) skips NULLs: the filter becomes a CASE argument.
      write_keyword(g, "CASE WHEN");
      write_space(g);
      TW_CHECK(generate_guarded(g, *node.filter));
      write_space(g);
      write_keyword(g, "THEN");
      write_space(g);
      TW_CHECK(generate_guarded(g, node.this_));
      write_space(g);
      write_keyword(g, "END");
    } else {
      TW_CHECK(generate_guarded(g, node.this_));
    }
    write_char(g, ')');
    return {};
  }
  if (f.approx_distinct_missing) return unsupported_for_dialect_error(g, "approximate distinct counts");
  // count_spelling overrides the target's preferred name, and the check below is made on the name
  // chosen here.
  const std::string_view name = count_spelling ? "APPROX_COUNT_DISTINCT" : f.approx_distinct_name;
  TW_CHECK(check_typed_call(g, name));
  return generate_aggregate_call(g, name, node);
}

}  // namespace tarnwick
