// PostgreSQL's trigonometric calls in degrees for MySQL, SQLite and DuckDB,
// which have only the calls in radians:
//
// - sind(x) and cosd(x): SIN and COS of RADIANS(x), where PostgreSQL's
//   zeros are exact: sind of a multiple of 180 and cosd of an odd multiple
//   of 90 are 0 (the calls in radians give a remainder near 1e-16 there).
//   The tests are of x's remainder, which is NULL for NULL, as the call is.
// - atand(x): DEGREES of ATAN(x).
// - tand(x) and cotd(x): TAN of RADIANS(x) (its inverse for cotd), with
//   PostgreSQL's exact values at the multiples of 45 degrees: 0, 1 and -1,
//   and at the poles an infinity of PostgreSQL's sign (tand of 90 + 360k is
//   +Infinity, of -90 + 360k -Infinity; cotd is odd: +Infinity at 0 and at
//   -180 + 360k, -Infinity at 180 + 360k and at a negative multiple of 360).
//   The infinity is EXP(1000): Infinity where the target's doubles hold one
//   (SQLite, DuckDB), a run-time out-of-range error where they do not
//   (MariaDB), not a finite number in silence. For such a target the call
//   is noted (refused under raise) unless its operand is a whole number off
//   the poles.
#include <cstdint>
#include <string_view>
#include <utility>

#include "normalization/context.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;

// 0 where MOD(x + shift, 180) is 0, else the call in radians.
Result<Expression> exact_zero_or(std::string_view radians_call, Expression x, std::int64_t shift,
                                 const NormalizationContext& c) {
  TW_TRY(Expression again, c.copy(x));
  Expression shifted = shift == 0 ? std::move(again) : make_binary<K::Add>(std::move(again), number(shift));
  // MOD, the remainder of the real value (SQLite's % takes integers).
  Expression at_zero = make_binary<K::Eq>(call("MOD", exprs(std::move(shifted), number(180))), number(0));
  Expression value = call(radians_call, exprs(call("RADIANS", exprs(std::move(x)))));
  return case_when(std::move(at_zero), number(0), std::move(value));
}

// MOD(x + shift, modulus) = 0 on a copy of x.
Result<Expression> remainder_is_zero(const Expression& x, std::int64_t shift, std::int64_t modulus,
                                     const NormalizationContext& c) {
  TW_TRY(Expression shifted, c.copy(x));
  if (shift > 0) shifted = make_binary<K::Add>(std::move(shifted), number(shift));
  if (shift < 0) shifted = make_binary<K::Sub>(std::move(shifted), number(-shift));
  return make_binary<K::Eq>(call("MOD", exprs(std::move(shifted), number(modulus))), number(0));
}

Expression infinity(bool negative) {
  Expression overflow = call("EXP", exprs(number(1000)));
  if (!negative) return overflow;
  ast::UnaryOp neg;
  neg.this_ = std::move(overflow);
  return Expression::make<K::Neg>(std::move(neg));
}

Expression signed_one(bool negative) {
  if (!negative) return number(1);
  ast::UnaryOp neg;
  neg.this_ = number(1);
  return Expression::make<K::Neg>(std::move(neg));
}

// Whether `x` is a whole number literal off the poles of tand (an odd
// multiple of 90) or of cotd (a multiple of 180).
bool whole_number_off_the_poles(const Expression& x, bool cotangent) {
  const std::string* text = number_text(x);
  if (!text || text->empty() || text->size() > 15) return false;
  std::int64_t value = 0;
  for (char ch : *text) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
  }
  return cotangent ? value % 180 != 0 : value % 180 != 90;
}

// tand(x) (or cotd(x) where `cotangent`): the exact values at the multiples
// of 45 degrees, else the call in radians.
Result<Expression> tangent_in_degrees(Expression x, bool cotangent, const NormalizationContext& c) {
  if (target_row(c).values_never_infinite && !whole_number_off_the_poles(x, cotangent)) {
    TW_CHECK(refuse(c, cotangent ? "COTD, whose poles are an infinity the target's DOUBLE cannot hold"
                                 : "TAND, whose poles are an infinity the target's DOUBLE cannot hold"));
  }
  ast::Case form;
  auto when = [&](std::int64_t shift, std::int64_t modulus, Expression value) -> Status {
    TW_TRY(Expression test, remainder_is_zero(x, shift, modulus, c));
    form.whens.emplace_back(std::move(test), std::move(value));
    return {};
  };
  if (cotangent) {
    TW_CHECK(when(-90, 180, number(0)));
    // +Infinity at 0 and at a positive multiple of 360 (MOD keeps x's sign,
    // so a negative one is tested by x >= 0) or at -180 + 360k.
    TW_TRY(Expression whole_turn, remainder_is_zero(x, 0, 360, c));
    TW_TRY(Expression x_again, c.copy(x));
    Expression not_negative = make_binary<K::Gte>(std::move(x_again), number(0));
    TW_TRY(Expression below_half_turn, remainder_is_zero(x, 180, 360, c));
    TW_TRY(Expression x_sign, c.copy(x));
    Expression negative_half = make_binary<K::Lt>(std::move(x_sign), number(0));
    Expression positive_pole =
        make_binary<K::Or>(make_binary<K::And>(std::move(whole_turn), std::move(not_negative)),
                           make_binary<K::And>(std::move(below_half_turn), std::move(negative_half)));
    form.whens.emplace_back(std::move(positive_pole), infinity(false));
    TW_CHECK(when(0, 180, infinity(true)));
  } else {
    TW_CHECK(when(0, 180, number(0)));
    TW_CHECK(when(-90, 360, infinity(false)));
    TW_CHECK(when(90, 360, infinity(true)));
  }
  TW_CHECK(when(-45, 180, signed_one(false)));
  TW_CHECK(when(45, 180, signed_one(true)));
  Expression tangent = call("TAN", exprs(call("RADIANS", exprs(std::move(x)))));
  form.else_ = cotangent ? make_binary<K::Div>(number(1), std::move(tangent)) : std::move(tangent);
  return Expression::make<K::Case>(std::move(form));
}

}  // namespace

Result<Expression> degree_call_through_radians(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  Expression x = std::move(f.args.front());
  if (word_equal(f.name, "SIND")) return exact_zero_or("SIN", std::move(x), 0, c);
  if (word_equal(f.name, "COSD")) return exact_zero_or("COS", std::move(x), 90, c);
  if (word_equal(f.name, "ATAND")) return call("DEGREES", exprs(call("ATAN", exprs(std::move(x)))));
  if (word_equal(f.name, "TAND")) return tangent_in_degrees(std::move(x), false, c);
  if (word_equal(f.name, "COTD")) return tangent_in_degrees(std::move(x), true, c);
  f.args.front() = std::move(x);
  return node;
}

}  // namespace tarnwick::scalar
