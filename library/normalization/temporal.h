// Date and time constructs whose meaning differs between the read and the
// write dialect: the node driver picks one of the rules below for a
// node and hands it here; the node comes back rewritten for the target,
// unchanged when the action's form does not apply, or refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

// The temporal rules the router chooses from. The values are the route codes.
enum class TemporalRule : std::uint8_t {
  Iso8601ForDuckdb,
  SecondsPartForTsql,
  SnowflakeClockForClickhouse,
  ConvertTimezoneForRedshift,
  EpochSeconds,
  EpochMillis,
  DatepartUnitForSnowflake,
  AtTimeZoneCall,
  DayOfWeek,
  IsoWeekPart,
  EpochPartAsUnixTime,
  TruncWithUnit,
  MonthsBetween,
  AddMonths,
  DateBinForDuckdb,
  TsOrDsToDate,
  TsOrDsToDateStr,
  DateStrToDate,
  TimeStrToDate,
  TimeStrToTime,
  DateToDateStr,
  DateToDi,
  DiToDate,
  TsOrDiToDi,
  UnixToStr,
  UnixToTime,
  UnixToTimeStr,
  TimeToUnix,
  TimeToStr,
  StrToUnix,
  GenericDateTrunc,
  GenericTimestampTrunc,
  GenericStrToDate,
  TsOrDsAdd,
  DateFromUnixDate,
  TimeStrToUnix,
  TimeToTimeStr,
  WeekOfYearForSnowflake,
  DateDiffBoundaries,
  ClockWithoutPrecision,
  EpochPartAsEpochCall,
  IsoWeekPartAsWeekCall,
};

Result<Expression> normalize_temporal_function(Expression node, TemporalRule rule,
                                               const NormalizationContext& c);

// The rule's name as `planned_stages` and messages spell it ("temporal.add_months").
std::string_view temporal_rule_name(TemporalRule rule);
// The number of temporal rules.
std::size_t temporal_rule_count();

// Whether an EXTRACT asks for seconds, milliseconds, microseconds or the
// epoch of a time of day: the parts PostgreSQL gives with their fraction.
bool extract_has_seconds_part(const Expression& node);

}  // namespace tarnwick
