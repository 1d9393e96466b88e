// DuckDB calls for MySQL and SQLite (and PostgreSQL where it lacks them):
//
// - to_years(n), to_months(n), to_weeks(n), to_hours(n), to_minutes(n),
//   to_microseconds(n), to_milliseconds(n), to_quarters(n), to_decades(n),
//   to_centuries(n) and to_millennia(n) build an interval of n units: the
//   interval node of one unit those targets' date arithmetic writes
//   (INTERVAL n MONTH, SQLite's '+n months' modifier), n times a unit of
//   several (a week is 7 days, a quarter 3 months, a decade 10 years, a
//   millisecond 1000 microseconds). An interval selected as a value is
//   reported by the interval writers, as for to_days; so are SQLite's
//   microseconds and milliseconds, finer than its modifiers and texts.
// - signbit(x): whether x's sign bit is set, which holds for -0.0 and
//   -Infinity and fails for NaN: ATAN2(x, -1) < 0, whose angle is below
//   zero for those and for every negative x alone (a sign test x < 0 misses
//   -0.0, and the engines' texts of -0.0 drop the sign).
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using U = ast::IntervalUnit;

struct UnitCount {
  std::string_view name;
  U unit;
  std::int64_t per;  // units of `unit` in one unit of the call
};

constexpr std::array kUnitCounts = {
    UnitCount{"TO_CENTURIES", U::Year, 100},  UnitCount{"TO_DECADES", U::Year, 10},
    UnitCount{"TO_HOURS", U::Hour, 1},        UnitCount{"TO_MICROSECONDS", U::Microsecond, 1},
    UnitCount{"TO_MILLENNIA", U::Year, 1000}, UnitCount{"TO_MILLISECONDS", U::Microsecond, 1000},
    UnitCount{"TO_MINUTES", U::Minute, 1},    UnitCount{"TO_MONTHS", U::Month, 1},
    UnitCount{"TO_QUARTERS", U::Month, 3},    UnitCount{"TO_WEEKS", U::Day, 7},
    UnitCount{"TO_YEARS", U::Year, 1},
};

}  // namespace

Result<Expression> interval_of_unit_count(Expression node, const NormalizationContext& c) {
  const bool modifiers = writes_date_calls(c, DateCallStyle::DateModifiers);
  if (!modifiers && !writes_date_calls(c, DateCallStyle::DateAddIntervalNodes)) return node;
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  for (const UnitCount& u : kUnitCounts) {
    if (!word_equal(f.name, u.name)) continue;
    // SQLite's modifiers and the texts it writes hold milliseconds at most.
    if (modifiers && u.unit == U::Microsecond) return node;
    Expression count = std::move(f.args.front());
    if (u.per != 1) count = make_binary<K::Mul>(paren_unless_simple(std::move(count)), make_number_literal(u.per));
    ast::Interval interval;
    interval.this_ = std::move(count);
    interval.unit.emplace(ast::IntervalUnitSpec::Simple{u.unit, false});
    return Expression::make<K::Interval>(std::move(interval));
  }
  return node;
}

Result<Expression> sign_bit_by_text(Expression node, const NormalizationContext&) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  Expression angle = make_named_function(
      "ATAN2", make_expression_list(std::move(f.args.front()), make_number_literal(std::int64_t{-1})));
  return make_paren(make_binary<K::Lt>(std::move(angle), make_number_literal(std::int64_t{0})));
}

}  // namespace tarnwick::scalar
