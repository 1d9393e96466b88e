// The temporal normalizer's entry: one table row per rule, and the
// builders the action files share.
#include "normalization/temporal.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "normalization/action_rows.h"
#include "normalization/temporal_internal.h"
#include "text.h"

namespace tarnwick {

namespace temporal {

namespace {

using R = TemporalRule;
// One row per rule, in the order of `TemporalRule` (checked below): its name
// as the planned rules and messages spell it, and its routine.
constexpr auto kRules = std::to_array<norm::ActionRow<TemporalRule>>({
    {R::Iso8601ForDuckdb, "temporal.iso8601_for_duckdb", iso8601_for_duckdb},
    {R::SecondsPartForTsql, "temporal.seconds_part_for_tsql", seconds_part_for_tsql},
    {R::SnowflakeClockForClickhouse, "temporal.snowflake_clock_for_clickhouse",
     snowflake_clock_for_clickhouse},
    {R::ConvertTimezoneForRedshift, "temporal.convert_timezone_for_redshift", convert_timezone_for_redshift},
    {R::EpochSeconds, "temporal.epoch_seconds", epoch_seconds},
    {R::EpochMillis, "temporal.epoch_millis", epoch_millis},
    {R::DatepartUnitForSnowflake, "temporal.datepart_unit_for_snowflake", datepart_unit_for_snowflake},
    {R::AtTimeZoneCall, "temporal.at_time_zone_call", at_time_zone_call},
    {R::DayOfWeek, "temporal.day_of_week", day_of_week},
    {R::IsoWeekPart, "temporal.iso_week_part", iso_week_part},
    {R::EpochPartAsUnixTime, "temporal.epoch_part_as_unix_time", epoch_part_as_unix_time},
    {R::TruncWithUnit, "temporal.trunc_with_unit", trunc_with_unit},
    {R::MonthsBetween, "temporal.months_between", months_between},
    {R::AddMonths, "temporal.add_months", add_months},
    {R::DateBinForDuckdb, "temporal.date_bin_for_duckdb", date_bin_for_duckdb},
    {R::TsOrDsToDate, "temporal.ts_or_ds_to_date", ts_or_ds_to_date},
    {R::TsOrDsToDateStr, "temporal.ts_or_ds_to_date_str", ts_or_ds_to_date_str},
    {R::DateStrToDate, "temporal.date_str_to_date", date_str_to_date},
    {R::TimeStrToDate, "temporal.time_str_to_date", time_str_to_date},
    {R::TimeStrToTime, "temporal.time_str_to_time", time_str_to_time},
    {R::DateToDateStr, "temporal.date_to_date_str", date_to_date_str},
    {R::DateToDi, "temporal.date_to_di", date_to_di},
    {R::DiToDate, "temporal.di_to_date", di_to_date},
    {R::TsOrDiToDi, "temporal.ts_or_di_to_di", ts_or_di_to_di},
    {R::UnixToStr, "temporal.unix_to_str", unix_to_str},
    {R::UnixToTime, "temporal.unix_to_time", unix_to_time},
    {R::UnixToTimeStr, "temporal.unix_to_time_str", unix_to_time_str},
    {R::TimeToUnix, "temporal.time_to_unix", time_to_unix},
    {R::TimeToStr, "temporal.time_to_str", time_to_str},
    {R::StrToUnix, "temporal.str_to_unix", str_to_unix},
    {R::GenericDateTrunc, "temporal.generic_date_trunc", generic_date_trunc},
    {R::GenericTimestampTrunc, "temporal.generic_timestamp_trunc", generic_timestamp_trunc},
    {R::GenericStrToDate, "temporal.generic_str_to_date", generic_str_to_date},
    {R::TsOrDsAdd, "temporal.ts_or_ds_add", ts_or_ds_add},
    {R::DateFromUnixDate, "temporal.date_from_unix_date", date_from_unix_date},
    {R::TimeStrToUnix, "temporal.time_str_to_unix", time_str_to_unix},
    {R::TimeToTimeStr, "temporal.time_to_time_str", time_to_time_str},
    {R::WeekOfYearForSnowflake, "temporal.week_of_year_for_snowflake", week_of_year_for_snowflake},
    {R::DateDiffBoundaries, "temporal.date_diff_boundaries", date_diff_boundaries},
    {R::ClockWithoutPrecision, "temporal.clock_without_precision", clock_without_precision},
    {R::EpochPartAsEpochCall, "temporal.epoch_part_as_epoch_call", epoch_part_as_epoch_call},
    {R::IsoWeekPartAsWeekCall, "temporal.iso_week_part_as_week_call", iso_week_part_as_week_call},
});

// A row out of place stops the build, so a rule put in the middle of the enum needs its row at the
// same position: AddMonths has the value 13 and is the fourteenth row.
static_assert(norm::actions_in_order(kRules));

}  // namespace

// Only the name and the arguments go into the new call; anything else the record holds is left
// behind. ts_or_ds_add ends here for a target with no form of its own, keeping its three arguments
// in order.
Expression upper_call(ast::Function f) {
  return make_function_expression(ascii_upper(f.name), std::move(f.args));
}
// The text is the bare content, without quotes, and is copied, so the view need not outlive the
// call. month_sum passes MONTH this way where the unit is a string argument, and uses
// unit_identifier where it is a bare word.
Expression string_lit(std::string_view text) { return make_string_literal(std::string(text)); }
// The digits stay text and are not checked here. A negative value is built as a Neg node around
// its digits, as whole_number does for -3.
Expression number_lit(std::string_view text) { return make_number_literal(std::string(text)); }
ast::DataType date_type() { return ast::DataType{ast::DataType::Date{}}; }
// An empty precision is not the same as 0: TIMESTAMP(0) keeps no fraction digits, while a type
// without a precision leaves the number of digits to the dialect.
ast::DataType timestamp_type(std::optional<std::uint32_t> precision, bool zoned) {
  return ast::DataType{ast::DataType::Timestamp{precision, zoned}};
}
// No length is set here. This is another alternative of DataType than text_type gives, so a test
// for one does not match the other.
ast::DataType varchar_type() { return ast::DataType{ast::DataType::VarChar{}}; }
ast::DataType text_type() { return ast::DataType{ast::DataType::Text{}}; }
// Null for a node of another kind, so callers test it before reading the arguments. The pointer
// looks into the node and owns nothing: changes through it change the node, and it must not be
// used once the node is moved away.
ast::Function* call_of(Expression& node) { return node.get_if<Kind::Function>(); }

// The format is a plain string and not an expression, so a caller needs the format's text in hand
// before it can build this node.
Expression time_to_str_node(Expression x, std::string format) {
  ast::KindRecord<Kind::TimeToStr>::type r;
  r.this_ = std::move(x);
  r.format = std::move(format);
  return Expression::make<Kind::TimeToStr>(std::move(r));
}

}  // namespace temporal

// The node is consumed, so the caller goes on with the result. The routines test the node's kind
// themselves: add_months hands back a node that is not an AddMonths as it came.
Result<Expression> normalize_temporal_function(Expression node, TemporalRule rule,
                                               const NormalizationContext& c) {
  return norm::run_action(temporal::kRules, rule, std::move(node), c);
}

std::string_view temporal_rule_name(TemporalRule rule) { return norm::action_name(temporal::kRules, rule); }

// Taken from the table, so it follows each added row; with 42 rows in enum order the codes run
// from 0 to 41.
std::size_t temporal_rule_count() { return temporal::kRules.size(); }

}  // namespace tarnwick
