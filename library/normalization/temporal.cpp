// The temporal normalizer's entry: one table row per action code, and the
// builders the action files share.
#include "normalization/temporal.h"

#include <array>
#include <utility>

#include "expressions/nodes/functions_statements_840_931.h"
#include "normalization/temporal_internal.h"
#include "text.h"

namespace tarnwick {

namespace temporal {

namespace {

// Indexed by the action code the node driver chose.
constexpr std::array<Action, kTemporalActionCount> kActions{
    iso8601_for_duckdb,              // 0  TO_ISO8601
    seconds_part_for_tsql,           // 1  DATEPART / EXTRACT of seconds
    snowflake_clock_for_clickhouse,  // 2  current time
    convert_timezone_for_redshift,   // 3  CONVERT_TIMEZONE
    epoch_seconds,                   // 4  Epoch
    epoch_millis,                    // 5  EpochMs
    datepart_unit_for_snowflake,     // 6  DATEPART('unit', x)
    at_time_zone_call,               // 7  AtTimeZone
    day_of_week,                     // 8  DayOfWeek
    trunc_with_unit,                 // 9  TRUNC(x, 'unit')
    months_between,                  // 10 MonthsBetween
    add_months,                      // 11 AddMonths
    date_bin_for_duckdb,             // 12 DATE_BIN
    ts_or_ds_to_date,                // 13
    ts_or_ds_to_date_str,            // 14
    date_str_to_date,                // 15
    time_str_to_date,                // 16
    time_str_to_time,                // 17
    date_to_date_str,                // 18
    date_to_di,                      // 19
    di_to_date,                      // 20
    ts_or_di_to_di,                  // 21
    unix_to_str,                     // 22
    unix_to_time,                    // 23
    unix_to_time_str,                // 24
    time_to_unix,                    // 25
    time_to_str,                     // 26
    str_to_unix,                     // 27
    generic_date_trunc,              // 28
    generic_timestamp_trunc,         // 29
    generic_str_to_date,             // 30
    ts_or_ds_add,                    // 31
    date_from_unix_date,             // 32
    time_str_to_unix,                // 33
    time_to_time_str,                // 34
    week_of_year_for_snowflake,      // 35 WeekOfYear
};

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

Result<Expression> normalize_temporal_function(Expression node, std::uint8_t action,
                                               const NormalizationContext& c) {
  if (action >= kTemporalActionCount) return node;
  return temporal::kActions[action](std::move(node), c);
}

}  // namespace tarnwick
