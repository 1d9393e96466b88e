// PostgreSQL's trigonometric calls in degrees for MySQL, SQLite and DuckDB,
// which have only the calls in radians:
//
// - sind(x) and cosd(x): SIN and COS of RADIANS(x), where PostgreSQL's
//   zeros are exact: sind of a multiple of 180 and cosd of an odd multiple
//   of 90 are 0 (the calls in radians give a remainder near 1e-16 there).
//   The tests are of x's remainder, which is NULL for NULL, as the call is.
// - atand(x): DEGREES of ATAN(x).
//
// tand and cotd are left to the report: their poles are infinities, which
// MariaDB's DOUBLE cannot hold and the quotient in radians does not give.
#include <cstdint>
#include <string_view>
#include <utility>

#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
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

}  // namespace

Result<Expression> degree_call_through_radians(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  Expression x = std::move(f.args.front());
  if (word_equal(f.name, "SIND")) return exact_zero_or("SIN", std::move(x), 0, c);
  if (word_equal(f.name, "COSD")) return exact_zero_or("COS", std::move(x), 90, c);
  if (word_equal(f.name, "ATAND")) return call("DEGREES", exprs(call("ATAN", exprs(std::move(x)))));
  f.args.front() = std::move(x);
  return node;
}

}  // namespace tarnwick::scalar
