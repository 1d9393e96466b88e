// Arms of the second half for BigQuery date differences, truncation,
// TIMESTAMP and epoch counts: DATE_DIFF, DATE_TRUNC, TIMESTAMP, UNIX_DATE,
// UNIX_SECONDS, UNIX_MILLIS and UNIX_MICROS. Weeks that start on another day
// than the target's are shifted or refused, never truncated to the
// target's own week.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/scalar_dates.h"
#include "normalization/scalar_rules.h"
#include "normalization/target_builtins.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using K = Kind;
using DT = ast::DataType;

// The day count a week unit adds before truncating to DuckDB's Monday
// weeks (none for a week that starts on Monday), and the day its weeks
// start on, from Sunday = 0.
struct WeekStart {
  std::string_view unit;
  std::optional<std::string_view> offset;
  int day;
};
constexpr std::array kWeekStarts{
    WeekStart{"WEEK", "1", 0},
    WeekStart{"ISOWEEK", std::nullopt, 1},
    WeekStart{"WEEK(SUNDAY)", "1", 0},
    WeekStart{"WEEK(MONDAY)", std::nullopt, 1},
    WeekStart{"WEEK(TUESDAY)", "-1", 2},
    WeekStart{"WEEK(WEDNESDAY)", "-2", 3},
    WeekStart{"WEEK(THURSDAY)", "-3", 4},
    WeekStart{"WEEK(FRIDAY)", "-4", 5},
    WeekStart{"WEEK(SATURDAY)", "-5", 6},
};

const WeekStart* week_start(std::string_view unit) {
  for (const WeekStart& w : kWeekStarts) {
    if (w.unit == unit) return &w;
  }
  return nullptr;
}

// Whether `unit` is a week unit, and its offset.
std::optional<std::optional<std::string_view>> week_offset(std::string_view unit) {
  if (const WeekStart* w = week_start(unit)) return w->offset;
  if (unit.starts_with("WEEK(")) return std::optional<std::string_view>("1");
  return std::nullopt;
}

Expression cast_date_literal(Expression e) {
  return cast_literal_of(std::move(e), kDateLiteral, date_type());
}

const std::string* any_string_text(const Expression& e) { return string_like_text(e); }

// The day the weeks of the target's DATEDIFF(WEEK, b, a) start on, from
// Sunday = 0, where its count of week boundaries is known.
std::optional<int> datediff_week_start(const NormalizationFeatures& target) {
  if (target.datediff_counts_date_boundaries) return 1;
  if (target.datediff_of_unit_counts_boundaries && target.datediff_weeks == WeekBoundaries::Sundays) return 0;
  return std::nullopt;
}

// x moved by `days` days, for a target that writes DATEADD(unit, n, x).
Expression days_later(Expression x, int days) {
  if (days == 0) return x;
  return fresh("DATEADD", unit_identifier("DAY"), make_number_literal(std::int64_t{days}), std::move(x));
}

// DATEDIFF(unit, b, a): the boundaries of `unit` crossed from b to a. A
// target without DATEDIFF (checked by its list of built-ins) is given the
// difference node, which its own rewrite writes in its terms.
Expression boundary_difference(std::string_view unit, Expression b, Expression a,
                               const NormalizationContext& c) {
  if (target_lacks_builtin(c, "DATEDIFF")) {
    if (const std::optional<ast::IntervalUnit> counted = scalar::interval_unit_of(unit)) {
      ast::DateDiffFunc d;
      d.this_ = std::move(a);
      d.expression = std::move(b);
      d.unit = *counted;
      return Expression::make<K::DateDiff>(std::move(d));
    }
  }
  return fresh("DATEDIFF", unit_identifier(unit), std::move(b), std::move(a));
}

// BigQuery's count of week boundaries from b to a, for a target whose
// DATEDIFF counts boundaries: a week that starts on day s has a boundary
// between b and a where the target's week, which starts on day t, has one
// between b - (s - t) and a - (s - t) days. Where the target's weeks are not
// known, both sides go to the Monday of their week first (its DATE_TRUNC
// weeks start on Monday), between which any week count is the same; a
// Sunday week is kept as DATEDIFF(WEEK, ...) and another is reported.
Result<Expression> week_boundary_count(ast::Function f, const WeekStart& week,
                                       const NormalizationContext& c) {
  Expression& a = f.args[0];
  Expression& b = f.args[1];
  const NormalizationFeatures& target = target_row(c);
  if (const std::optional<int> counted = datediff_week_start(target)) {
    const int shift = *counted - week.day;
    return fresh("DATEDIFF", unit_identifier("WEEK"), days_later(std::move(b), shift),
                 days_later(std::move(a), shift));
  }
  if (target.date_trunc_unit_first && target.date_trunc_weeks_start_monday) {
    return boundary_difference("WEEK", week_start_date_trunc(std::move(b), week.offset),
                               week_start_date_trunc(std::move(a), week.offset), c);
  }
  if (week.day == 0) return boundary_difference("WEEK", std::move(b), std::move(a), c);
  TW_CHECK(refuse(c, concat("BigQuery DATE_DIFF with the unit ", week.unit)));
  return rebuilt_call(std::move(f));
}

}  // namespace

Expression week_start_date_trunc(Expression e, std::optional<std::string_view> offset) {
  if (offset) {
    ast::Interval iv;
    iv.this_ = make_string_literal(std::string(*offset));
    iv.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{ast::IntervalUnit::Day, false}};
    e = make_binary<K::Add>(std::move(e), Expression::make<K::Interval>(std::move(iv)));
  }
  return fresh("DATE_TRUNC", make_string_literal("WEEK"), std::move(e));
}

Expression cast_temporal_literal_to_timestamptz(Expression e) {
  return cast_literal_of(std::move(e), kStringLiteral | kTimestampLiteral | kDatetimeLiteral,
                         timestamp_type(true));
}

bool timestamp_literal_year_out_of_range(const Expression& e) {
  const std::string* text =
      literal_text_of(e, kStringLiteral | kDateLiteral | kTimestampLiteral | kDatetimeLiteral);
  if (!text || text->size() < 4) return false;
  unsigned year = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const char ch = (*text)[i];
    if (i == 0 && ch == '+') continue;
    if (ch < '0' || ch > '9') return false;
    year = year * 10 + static_cast<unsigned>(ch - '0');
  }
  return year < 1900 || year >= 2300;
}

// BigQuery counts unit boundaries from b to a. The MySQL family's DATEDIFF
// counts days only, so another unit is refused rather than counted in days.
Result<Expression> date_diff_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 3) return rebuilt_call(std::move(f));
  const std::string unit = unit_text_or_day(f.args[2]);
  Expression& a = f.args[0];
  Expression& b = f.args[1];
  if (target_row(c).date_diff_unit_text_later_first) {
    return fresh("DATE_DIFF", make_string_literal(unit), cast_date_literal(std::move(a)),
                 cast_date_literal(std::move(b)));
  }
  // A target without a boundary count of its own (its DATEDIFF counts whole
  // units, or it has none) takes one of the fields, weeks from Sunday; its
  // count of days is the one below. A week of another start day is counted
  // as WEEK(DAY), an ISO week as WEEK(MONDAY).
  const WeekStart* week = week_start(unit);
  const std::string counted = unit == "WEEK(SUNDAY)" ? std::string("WEEK")
                              : unit == "ISOWEEK"    ? std::string("WEEK(MONDAY)")
                                                     : canonical_unit_text(unit);
  if (target_row(c).boundary_count_of_fields && counted != "DAY") {
    if (week == nullptr && !scalar::boundary_count_unit(counted, WeekBoundaries::Sundays)) {
      TW_CHECK(refuse(c, concat("BigQuery DATE_DIFF with the unit ", unit)));
      return rebuilt_call(std::move(f));
    }
    return scalar::boundary_count_of_fields(counted, cast_date_literal(std::move(b)),
                                            cast_date_literal(std::move(a)), WeekBoundaries::Sundays, c);
  }
  // Its crossed midnights are the days between the dates: the target's own
  // count of days, where it has no DATEDIFF of a unit.
  if (target_row(c).boundary_count_of_fields)
    return scalar::datediff_call(
        fresh("DATEDIFF", cast_date_literal(std::move(a)), cast_date_literal(std::move(b))), c);
  if (target_row(c).day_count_as_datediff) {
    if (counted != "DAY") {
      TW_CHECK(refuse(c, "BigQuery DATE_DIFF with a unit other than DAY"));
      return rebuilt_call(std::move(f));
    }
    return fresh("DATEDIFF", cast_date_literal(std::move(a)), cast_date_literal(std::move(b)));
  }
  if (writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls)) {
    ast::Function out;
    out.name = std::move(f.name);
    out.args.push_back(cast_date_literal(std::move(a)));
    out.args.push_back(cast_date_literal(std::move(b)));
    out.args.push_back(unit_identifier(unit == "WEEK(SUNDAY)" ? "WEEK" : unit));
    return Expression::make<K::Function>(std::move(out));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    Expression a1 = cast_string_literal_arg(std::move(a));
    Expression b1 = cast_string_literal_arg(std::move(b));
    if (auto offset = week_offset(unit)) {
      return fresh("DATE_DIFF", make_string_literal("WEEK"), week_start_date_trunc(std::move(b1), *offset),
                   week_start_date_trunc(std::move(a1), *offset));
    }
    return fresh("DATE_DIFF", make_string_literal(unit), std::move(b1), std::move(a1));
  }
  if (week != nullptr) return week_boundary_count(std::move(f), *week, c);
  return boundary_difference(unit, std::move(b), std::move(a), c);
}

// BigQuery's WEEK starts on Sunday; the unit-first targets truncate to
// Monday weeks (T-SQL to the session's first day), so only a Monday week
// keeps its meaning there.
Result<Expression> date_trunc_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  if (!target_row(c).date_trunc_unit_first) return fresh_call("DATE_TRUNC", std::move(f.args));
  std::string unit = unit_text_or_day(f.args[1]);
  if (week_offset(unit)) {
    const bool monday = unit == "ISOWEEK" || unit == "WEEK(MONDAY)";
    if (!monday || !target_row(c).date_trunc_weeks_start_monday) {
      TW_CHECK(refuse(c, "BigQuery DATE_TRUNC to a week that starts on another day"));
      return rebuilt_call(std::move(f));
    }
    unit = "WEEK";
  }
  return fresh("DATE_TRUNC", make_string_literal(unit), std::move(f.args[0]));
}

Result<Expression> timestamp_arm(ast::Function f, const NormalizationContext& c) {
  const std::size_t n = f.args.size();
  if (n == 0 || n > 2) return fresh_call("TIMESTAMP", std::move(f.args));
  Expression x = std::move(f.args[0]);
  if (writes_date_calls(c, DateCallStyle::UnitWordCalls)) {
    if (timestamp_literal_year_out_of_range(x))
      TW_CHECK(refuse(c, "BigQuery TIMESTAMP literal is outside ClickHouse DateTime64's 1900-2299 range"));
    if (n == 1)
      return fresh("toDateTime64", std::move(x), make_number_literal(std::int64_t{6}),
                   make_string_literal("UTC"));
    Expression zone = std::move(f.args[1]);
    if (!any_string_text(zone))
      TW_CHECK(refuse(c, "BigQuery TIMESTAMP with a non-constant time zone cannot be preserved"));
    return fresh("toTimeZone",
                 fresh("toDateTime64", std::move(x), make_number_literal(std::int64_t{6}), std::move(zone)),
                 make_string_literal("UTC"));
  }
  if (n == 1) return make_cast(std::move(x), timestamp_type(true));
  Expression zone = std::move(f.args[1]);
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps))
    return fresh("CONVERT_TIMEZONE", std::move(zone), make_cast(std::move(x), timestamp_type()));
  return make_at_time_zone(make_cast(std::move(x), timestamp_type()), std::move(zone));
}

Result<Expression> unix_date_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  if (!writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return fresh_call("UNIX_DATE", std::move(f.args));
  return fresh("DATE_DIFF", make_string_literal("DAY"),
               make_cast(make_string_literal("1970-01-01"), date_type()),
               cast_date_literal(std::move(f.args[0])));
}

Result<Expression> unix_seconds_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) {
    ast::ThisExpressionUnitRecord r;
    r.this_ = make_cast(make_string_literal("1970-01-01 00:00:00+00"), timestamp_type(true));
    r.expression = std::move(f.args[0]);
    r.unit = "SECONDS";
    return Expression::make<K::TimestampDiff>(std::move(r));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    return make_cast(fresh("EPOCH", cast_temporal_literal_to_timestamptz(std::move(f.args[0]))),
                     DT{DT::BigInt{}});
  }
  return fresh_call("UNIX_SECONDS", std::move(f.args));
}

namespace {
Result<Expression> epoch_count(ast::Function f, const NormalizationContext& c, std::string_view name,
                               std::string_view duckdb_name) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  if (!writes_date_calls(c, DateCallStyle::IntervalValueSums)) return fresh_call(name, std::move(f.args));
  return fresh(duckdb_name, cast_temporal_literal_to_timestamptz(std::move(f.args[0])));
}
}  // namespace

Result<Expression> unix_millis_arm(ast::Function f, const NormalizationContext& c) {
  return epoch_count(std::move(f), c, "UNIX_MILLIS", "EPOCH_MS");
}

Result<Expression> unix_micros_arm(ast::Function f, const NormalizationContext& c) {
  return epoch_count(std::move(f), c, "UNIX_MICROS", "EPOCH_US");
}

}  // namespace tarnwick::other_scalar
