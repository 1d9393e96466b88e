// The temporal normalizer's entry: one table row per rule, and the
// builders the action files share.
#include "normalization/temporal.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "expressions/nodes/regex_digests_ml_merge.h"
#include "normalization/temporal_internal.h"
#include "text.h"

namespace tarnwick {

namespace temporal {

namespace {

struct TemporalRow {
  TemporalRule rule;
  std::string_view name;
  Action run;
};

using R = TemporalRule;
// One row per rule, in the order of `TemporalRule` (checked below).
constexpr std::array kRules{
    TemporalRow{R::Iso8601ForDuckdb, "temporal.iso8601_for_duckdb", iso8601_for_duckdb},
    TemporalRow{R::SecondsPartForTsql, "temporal.seconds_part_for_tsql", seconds_part_for_tsql},
    TemporalRow{R::SnowflakeClockForClickhouse, "temporal.snowflake_clock_for_clickhouse",
                snowflake_clock_for_clickhouse},
    TemporalRow{R::ConvertTimezoneForRedshift, "temporal.convert_timezone_for_redshift",
                convert_timezone_for_redshift},
    TemporalRow{R::EpochSeconds, "temporal.epoch_seconds", epoch_seconds},
    TemporalRow{R::EpochMillis, "temporal.epoch_millis", epoch_millis},
    TemporalRow{R::DatepartUnitForSnowflake, "temporal.datepart_unit_for_snowflake",
                datepart_unit_for_snowflake},
    TemporalRow{R::AtTimeZoneCall, "temporal.at_time_zone_call", at_time_zone_call},
    TemporalRow{R::DayOfWeek, "temporal.day_of_week", day_of_week},
    TemporalRow{R::TruncWithUnit, "temporal.trunc_with_unit", trunc_with_unit},
    TemporalRow{R::MonthsBetween, "temporal.months_between", months_between},
    TemporalRow{R::AddMonths, "temporal.add_months", add_months},
    TemporalRow{R::DateBinForDuckdb, "temporal.date_bin_for_duckdb", date_bin_for_duckdb},
    TemporalRow{R::TsOrDsToDate, "temporal.ts_or_ds_to_date", ts_or_ds_to_date},
    TemporalRow{R::TsOrDsToDateStr, "temporal.ts_or_ds_to_date_str", ts_or_ds_to_date_str},
    TemporalRow{R::DateStrToDate, "temporal.date_str_to_date", date_str_to_date},
    TemporalRow{R::TimeStrToDate, "temporal.time_str_to_date", time_str_to_date},
    TemporalRow{R::TimeStrToTime, "temporal.time_str_to_time", time_str_to_time},
    TemporalRow{R::DateToDateStr, "temporal.date_to_date_str", date_to_date_str},
    TemporalRow{R::DateToDi, "temporal.date_to_di", date_to_di},
    TemporalRow{R::DiToDate, "temporal.di_to_date", di_to_date},
    TemporalRow{R::TsOrDiToDi, "temporal.ts_or_di_to_di", ts_or_di_to_di},
    TemporalRow{R::UnixToStr, "temporal.unix_to_str", unix_to_str},
    TemporalRow{R::UnixToTime, "temporal.unix_to_time", unix_to_time},
    TemporalRow{R::UnixToTimeStr, "temporal.unix_to_time_str", unix_to_time_str},
    TemporalRow{R::TimeToUnix, "temporal.time_to_unix", time_to_unix},
    TemporalRow{R::TimeToStr, "temporal.time_to_str", time_to_str},
    TemporalRow{R::StrToUnix, "temporal.str_to_unix", str_to_unix},
    TemporalRow{R::GenericDateTrunc, "temporal.generic_date_trunc", generic_date_trunc},
    TemporalRow{R::GenericTimestampTrunc, "temporal.generic_timestamp_trunc", generic_timestamp_trunc},
    TemporalRow{R::GenericStrToDate, "temporal.generic_str_to_date", generic_str_to_date},
    TemporalRow{R::TsOrDsAdd, "temporal.ts_or_ds_add", ts_or_ds_add},
    TemporalRow{R::DateFromUnixDate, "temporal.date_from_unix_date", date_from_unix_date},
    TemporalRow{R::TimeStrToUnix, "temporal.time_str_to_unix", time_str_to_unix},
    TemporalRow{R::TimeToTimeStr, "temporal.time_to_time_str", time_to_time_str},
    TemporalRow{R::WeekOfYearForSnowflake, "temporal.week_of_year_for_snowflake", week_of_year_for_snowflake},
};

constexpr bool rows_in_rule_order() {
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    if (static_cast<std::size_t>(kRules[i].rule) != i) return false;
  }
  return true;
}
static_assert(rows_in_rule_order());

}  // namespace

Expression upper_call(ast::Function f) {
  return make_function_expression(ascii_upper(f.name), std::move(f.args));
}
Expression string_lit(std::string_view text) { return make_string_literal(std::string(text)); }
Expression number_lit(std::string_view text) { return make_number_literal(std::string(text)); }
ast::DataType date_type() { return ast::DataType{ast::DataType::Date{}}; }
ast::DataType timestamp_type(std::optional<std::uint32_t> precision, bool zoned) {
  return ast::DataType{ast::DataType::Timestamp{precision, zoned}};
}
ast::DataType varchar_type() { return ast::DataType{ast::DataType::VarChar{}}; }
ast::DataType text_type() { return ast::DataType{ast::DataType::Text{}}; }
ast::Function* call_of(Expression& node) { return node.get_if<Kind::Function>(); }

Expression time_to_str_node(Expression x, std::string format) {
  ast::KindRecord<Kind::TimeToStr>::type r;
  r.this_ = std::move(x);
  r.format = std::move(format);
  return Expression::make<Kind::TimeToStr>(std::move(r));
}

}  // namespace temporal

Result<Expression> normalize_temporal_function(Expression node, TemporalRule rule,
                                               const NormalizationContext& c) {
  const auto index = static_cast<std::size_t>(rule);
  if (index >= temporal::kRules.size()) return node;
  return temporal::kRules[index].run(std::move(node), c);
}

std::string_view temporal_rule_name(TemporalRule rule) {
  const auto index = static_cast<std::size_t>(rule);
  return index < temporal::kRules.size() ? temporal::kRules[index].name : std::string_view();
}

std::size_t temporal_rule_count() { return temporal::kRules.size(); }

}  // namespace tarnwick
