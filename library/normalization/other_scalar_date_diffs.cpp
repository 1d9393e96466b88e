// Arms of the second half for BigQuery's clock differences and truncation:
// TIMESTAMP_DIFF, DATETIME_DIFF and TIME_DIFF (a, b, unit), which count a - b
// in units, and DATETIME_TRUNC and TIMESTAMP_TRUNC (x, unit[, zone]).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using K = Kind;

// The units whose DuckDB truncation keeps a time zone on both sides.
constexpr std::string_view kZonedTruncUnits[] = {"DAY", "WEEK", "YEAR", "MONTH", "QUARTER"};

// How an operand of the DuckDB DATE_DIFF is read: TIME_DIFF compares times,
// DATETIME_DIFF plain timestamps, TIMESTAMP_DIFF zoned ones.
enum class Clock : std::uint8_t { Time, Datetime, Timestamp };

Expression duckdb_operand(Expression e, Clock clock) {
  switch (clock) {
    case Clock::Time:
      return cast_literal_of(std::move(e), kStringLiteral, custom_type("TIME"));
    case Clock::Datetime:
      return cast_string_literal_to_timestamp(std::move(e));
    case Clock::Timestamp:
      break;
  }
  return cast_temporal_literal_to_timestamptz(std::move(e));
}

// DATE_TRUNC('U', v) of an operand for a difference counted in whole weeks
// (Sunday weeks, shifted by a day onto Monday's) or months.
Expression date_trunc_for_diff(std::string_view unit, Expression e) {
  Expression v = cast_string_literal_to_timestamp(std::move(e));
  if (unit == "WEEK") return week_start_date_trunc(std::move(v), "1");
  return fresh("DATE_TRUNC", make_string_literal(std::string(unit)), std::move(v));
}

std::string_view function_name(Clock clock) {
  switch (clock) {
    case Clock::Time:
      return "TIME_DIFF";
    case Clock::Datetime:
      return "DATETIME_DIFF";
    case Clock::Timestamp:
      break;
  }
  return "TIMESTAMP_DIFF";
}

// The call as read, with its operands (which the caller took out).
Expression call_as_read(ast::Function f, Expression a, Expression b) {
  f.args[0] = std::move(a);
  f.args[1] = std::move(b);
  return Expression::make<K::Function>(std::move(f));
}

// The microseconds of a unit counted as elapsed time, by its name.
struct ElapsedUnit {
  std::string_view name;
  std::int64_t microseconds;
};
constexpr ElapsedUnit kElapsedUnits[] = {
    {"MICROSECOND", 1},     {"MILLISECOND", 1'000},  {"SECOND", 1'000'000},
    {"MINUTE", 60'000'000}, {"HOUR", 3'600'000'000}, {"DAY", 86'400'000'000},
};
// The units DATETIME_DIFF counts as boundaries crossed (weeks from Sunday,
// as DATEDIFF counts them).
constexpr std::string_view kBoundaryUnits[] = {"DAY", "WEEK", "MONTH", "QUARTER", "YEAR"};

// a - b in the unit for a target whose DATEDIFF counts unit boundaries
// crossed. TIMESTAMP_DIFF and TIME_DIFF count whole units elapsed: the
// microseconds between the two, divided down (integer division truncates
// toward zero, as the source does). DATETIME_DIFF of a day or more counts
// boundaries, as DATEDIFF does. Any other unit is refused under strict and
// kept as read otherwise.
Result<Expression> boundary_counted_difference(ast::Function f, Expression a, Expression b,
                                               const std::string& unit, const NormalizationContext& c,
                                               Clock clock) {
  if (clock == Clock::Datetime) {
    for (std::string_view u : kBoundaryUnits) {
      if (u == unit) return fresh("DATEDIFF_BIG", unit_identifier(unit), std::move(b), std::move(a));
    }
  } else {
    for (const ElapsedUnit& u : kElapsedUnits) {
      if (u.name != unit) continue;
      Expression count = fresh("DATEDIFF_BIG", unit_identifier("MICROSECOND"), std::move(b), std::move(a));
      if (u.microseconds == 1) return count;
      return make_binary<K::Div>(std::move(count), make_number_literal(u.microseconds));
    }
  }
  return refuse(call_as_read(std::move(f), std::move(a), std::move(b)), c,
                concat(function_name(clock), " of ", unit));
}

Result<Expression> clock_difference(ast::Function f, const NormalizationContext& c, Clock clock) {
  if (f.args.size() != 3) return rebuilt_call(std::move(f));
  Expression a = std::move(f.args[0]);
  Expression b = std::move(f.args[1]);
  const std::string unit = unit_text_or_day(f.args[2]);
  if (clock == Clock::Datetime && (unit == "WEEK" || unit == "MONTH") &&
      target_row(c).datetime_diff_truncates_weeks_and_months) {
    a = date_trunc_for_diff(unit, std::move(a));
    b = date_trunc_for_diff(unit, std::move(b));
  }
  if (writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls)) {
    ast::Function out;
    out.name = std::move(f.name);
    out.args.push_back(std::move(a));
    out.args.push_back(std::move(b));
    out.args.push_back(unit_identifier(unit));
    return Expression::make<K::Function>(std::move(out));
  }
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) {
    ast::ThisExpressionUnitRecord r;
    r.this_ = std::move(b);
    r.expression = std::move(a);
    r.unit = unit;
    return Expression::make<K::TimestampDiff>(std::move(r));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    return fresh("DATE_DIFF", make_string_literal(unit), duckdb_operand(std::move(b), clock),
                 duckdb_operand(std::move(a), clock));
  }
  switch (target_row(c).clock_diff_form) {
    case ClockDiffForm::UnitTextDateDiff:
      return fresh("DATE_DIFF", make_string_literal(unit), std::move(b), std::move(a));
    case ClockDiffForm::DatediffBigBoundaries:
      return boundary_counted_difference(std::move(f), std::move(a), std::move(b), unit, c, clock);
    case ClockDiffForm::Missing:
      return refuse(call_as_read(std::move(f), std::move(a), std::move(b)), c,
                    concat(function_name(clock), " of ", unit));
    case ClockDiffForm::TimestampdiffCall:
      break;
  }
  return fresh("TIMESTAMPDIFF", unit_identifier(unit), std::move(b), std::move(a));
}

bool keeps_zone_in_duckdb(std::string_view unit) {
  for (std::string_view u : kZonedTruncUnits) {
    if (u == unit) return true;
  }
  return false;
}

// A TIMESTAMP literal as CAST('text' AS TIMESTAMP[ WITH TIME ZONE]), zoned
// for TIMESTAMP_TRUNC.
Expression duckdb_trunc_operand(Expression x, bool zoned_name) {
  if (zoned_name) return cast_literal_of(std::move(x), kTimestampLiteral, timestamp_type(true));
  if (plain_string_text(x)) return make_cast(std::move(x), timestamp_type());
  return cast_literal_of(std::move(x), kTimestampLiteral, timestamp_type());
}

Result<Expression> clock_truncation(ast::Function f, const NormalizationContext& c, bool zoned_name) {
  if (f.args.size() < 2) return rebuilt_call(std::move(f));
  Expression x = std::move(f.args[0]);
  std::string unit = unit_text_or_day(f.args[1]);
  std::optional<Expression> zone;
  if (f.args.size() > 2) zone = std::move(f.args[2]);
  // The unit-first targets truncate as they do BigQuery's DATE_TRUNC: a
  // week only from Monday (BigQuery's WEEK starts on Sunday), in a time
  // zone only where their DATE_TRUNC takes one.
  const NormalizationFeatures& target = target_row(c);
  bool kept = !target.date_trunc_unit_first;
  if (!kept && (unit == "ISOWEEK" || unit.starts_with("WEEK"))) {
    if ((unit == "ISOWEEK" || unit == "WEEK(MONDAY)") && target.date_trunc_weeks_start_monday) {
      unit = "WEEK";
    } else {
      TW_CHECK(refuse(c, "BigQuery TIMESTAMP_TRUNC to a week that starts on another day"));
      kept = true;
    }
  }
  if (!kept && writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    x = duckdb_trunc_operand(std::move(x), zoned_name);
    if (zone && keeps_zone_in_duckdb(unit)) {
      TW_TRY(Expression inner_zone, c.copy(*zone));
      Expression local = make_at_time_zone(std::move(x), std::move(inner_zone));
      return make_at_time_zone(fresh("DATE_TRUNC", make_string_literal(unit), std::move(local)),
                               std::move(*zone));
    }
    return fresh("DATE_TRUNC", make_string_literal(unit), std::move(x));
  }
  if (!kept && c.to(norm::kSparkDatabricks))
    return fresh("DATE_TRUNC", make_string_literal(unit), std::move(x));
  if (!kept && !zone) {
    Expression truncated = fresh("DATE_TRUNC", make_string_literal(unit), std::move(x));
    // ClickHouse's dateTrunc gives a Date for a week and longer: made a
    // timestamp again, as the source's truncation is one.
    if (writes_date_calls(c, DateCallStyle::UnitWordCalls))
      return scalar::date_trunc_as_timestamp(std::move(truncated), c);
    return truncated;
  }
  if (!kept && target.date_trunc_takes_zone)
    return fresh("DATE_TRUNC", make_string_literal(unit), std::move(x), std::move(*zone));
  if (!kept) TW_CHECK(refuse(c, "BigQuery TIMESTAMP_TRUNC in a time zone"));
  // Kept by the name the source called, which the target's check reports.
  const std::string_view name = zoned_name ? "TIMESTAMP_TRUNC" : "DATETIME_TRUNC";
  if (zone) return fresh(name, make_string_literal(unit), std::move(x), std::move(*zone));
  return fresh(name, make_string_literal(unit), std::move(x));
}

}  // namespace

Result<Expression> timestamp_diff_arm(ast::Function f, const NormalizationContext& c) {
  return clock_difference(std::move(f), c, Clock::Timestamp);
}

Result<Expression> datetime_diff_arm(ast::Function f, const NormalizationContext& c) {
  return clock_difference(std::move(f), c, Clock::Datetime);
}

Result<Expression> time_diff_arm(ast::Function f, const NormalizationContext& c) {
  return clock_difference(std::move(f), c, Clock::Time);
}

Result<Expression> datetime_trunc_arm(ast::Function f, const NormalizationContext& c) {
  return clock_truncation(std::move(f), c, false);
}

Result<Expression> timestamp_trunc_arm(ast::Function f, const NormalizationContext& c) {
  return clock_truncation(std::move(f), c, true);
}

}  // namespace tarnwick::other_scalar
