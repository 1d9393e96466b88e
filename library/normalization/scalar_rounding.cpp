// ROUND of a double keeps the source's way with halves: DuckDB and SQLite
// round a half away from zero, PostgreSQL and MySQL round a double's half to
// the even neighbour (their exact numbers round away from zero everywhere).
// Only an operand the text shows to be a double is rewritten; an operand of
// unknown type is left as written. PostgreSQL reads 2.5E0 as an exact number.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;
using M = HalfRounding;

// CASE WHEN ABS(x - ROUND(x)) = 0.5 THEN 2 * ROUND(x / 2) ELSE ROUND(x) END:
// a half rounded away from zero lies 0.5 from x; its even neighbour is twice
// the rounded half of x (x / 2 is then no half).
Result<Expression> half_to_even(Expression x, const NormalizationContext& c) {
  TW_TRY(Expression x2, c.copy(x));
  TW_TRY(Expression x3, c.copy(x));
  Expression off =
      call("ABS", exprs(make_binary<K::Sub>(std::move(x2), call("ROUND", exprs(std::move(x3))))));
  Expression tie = make_binary<K::Eq>(std::move(off), make_number_literal("0.5"));
  TW_TRY(Expression x4, c.copy(x));
  Expression even =
      make_binary<K::Mul>(number(2), call("ROUND", exprs(make_binary<K::Div>(std::move(x4), number(2)))));
  ast::Case rounded;
  rounded.whens.emplace_back(std::move(tie), std::move(even));
  rounded.else_ = call("ROUND", exprs(std::move(x)));
  return Expression::make<K::Case>(std::move(rounded));
}

// ROUND(x, d) as MySQL takes a double: x * 10^d rounded to the nearest
// whole number, a half to the even one, divided back by 10^d:
//   CASE WHEN ABS(s - ROUND(s)) = 0.5 THEN 2 * ROUND(s / 2) ELSE ROUND(s) END / 10^d
// with s = x * 10^d (a half of s is exact, and s / 2 is then no half, so
// the form holds whichever way the target's ROUND takes a half).
Result<Expression> half_to_even_at_digits(Expression x, std::int64_t digits, const NormalizationContext& c) {
  std::string scale(static_cast<std::size_t>(digits) + 1, '0');
  scale.front() = '1';
  Expression scaled = make_binary<K::Mul>(paren_if_arithmetic(std::move(x)), make_number_literal(scale));
  TW_TRY(Expression rounded, half_to_even(std::move(scaled), c));
  return make_binary<K::Div>(std::move(rounded), make_number_literal(scale));
}

// A number literal with an exponent (2.5E0): a double in most dialects, an
// exact number in some.
bool exponent_literal(const Expression& e) {
  const Expression* x = &e;
  while (x->is(K::Neg) || x->is(K::Paren)) x = &shared_record<ast::UnaryOp>(*x).this_;
  const auto* lit = x->get_if<K::Literal>();
  const auto* n = lit ? lit->get_if<ast::Literal::Number>() : nullptr;
  return n && n->_0.find_first_of("eE") != std::string::npos;
}

}  // namespace

Result<Expression> round_even_of_duckdb(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  // Up to 15 digits, and none below the point: a whole number's own digits
  // have no half.
  const std::optional<std::int64_t> digits = literal_as_i64(a[1]);
  if (!digits || *digits < 0 || *digits > 15) return node;
  return half_to_even_at_digits(std::move(a[0]), *digits, c);
}

bool round_digits_written_half_even(const Expression& x, const Expression& digits,
                                    const NormalizationContext& c) {
  const M from = source_row(c).double_half_rounding;
  const M to = target_row(c).double_half_rounding;
  if (from == M::Unknown || to == M::Unknown) return false;
  if (!source_row(c).double_digits_half_even || target_row(c).double_digits_half_even) return false;
  if (infer_numeric_kind(x) != NumericKind::Float) return false;
  if (exponent_literal(x) && source_row(c).exponent_literals_are_exact) return false;
  // Up to 15 digits: past them a double has no half of a digit.
  const std::optional<std::int64_t> n = literal_as_i64(digits);
  return n && *n >= 0 && *n <= 15;
}

Result<Expression> round_call(Expression node, const NormalizationContext& c) {
  const std::size_t n = arity(node);
  if (n != 1 && n != 2) return node;
  const M from = source_row(c).double_half_rounding;
  const M to = target_row(c).double_half_rounding;
  if (from == M::Unknown || to == M::Unknown) return node;
  auto& a = args_of(node);
  if (infer_numeric_kind(a[0]) != NumericKind::Float) return node;
  const bool bare_exponent = exponent_literal(a[0]);
  DT exact = target_row(c).decimal_default_scale_zero ? DT{DT::Decimal{65, 30}} : DT{DT::Decimal{}};
  if (bare_exponent && source_row(c).exponent_literals_are_exact) {
    // An exact number there: the target rounds it away from zero as an
    // exact number too.
    if (!target_row(c).exponent_literals_are_exact && to == M::HalfEven)
      a[0] = make_cast(std::move(a[0]), std::move(exact));
    return node;
  }
  // The target would read the literal as an exact number: it is cast.
  if (bare_exponent && target_row(c).exponent_literals_are_exact)
    a[0] = make_cast(std::move(a[0]), DT{DT::Double{}});
  if (n == 2 && round_digits_written_half_even(a[0], a[1], c))
    return half_to_even_at_digits(std::move(a[0]), *literal_as_i64(a[1]), c);
  if (from == to) return node;
  if (from == M::HalfEven) {
    // A half of a digit after the point is no exact double: only the whole
    // number form has a rewrite.
    if (n != 1) return node;
    return half_to_even(std::move(a[0]), c);
  }
  // The exact number rounds a half away from zero, as the source does.
  std::vector<Expression> args;
  args.push_back(make_cast(std::move(a[0]), std::move(exact)));
  if (n == 2) args.push_back(std::move(a[1]));
  return make_cast(call("ROUND", std::move(args)), DT{DT::Double{}});
}

}  // namespace tarnwick::scalar
