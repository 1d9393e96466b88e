// The per-dialect row of the typed function forms: how date parts are
// spelt, which numeric calls become operators, how approximate distinct
// counts and SYSDATE are written. Like the generator's feature row, each
// dialect's row starts as a copy of its parent's row and changes what
// differs; the emitters read these named choices instead of comparing
// dialects.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dialects/dialect_type.h"

namespace tarnwick {

struct Generator;

// How the day-of-week and day-of-year date parts are spelt as units.
enum class DatePartDayNames : std::uint8_t {
  Short,        // DOW, DOY
  Long,         // DAYOFWEEK, DAYOFYEAR (snowflake, duckdb)
  TsqlWeekday,  // WEEKDAY, DOY (tsql, fabric)
};

// How a substring search (StrPosition) is spelt.
enum class StrPositionForm : std::uint8_t {
  Strpos,        // STRPOS(x, s[, start][, occurrence])
  Locate,        // LOCATE(s, x[, start])
  Instr,         // INSTR(x, s[, start][, occurrence]), start 1 when only the occurrence is given
  PositionIn,    // POSITION(s IN x)
  Charindex,     // CHARINDEX(s, x[, start])
  PositionCall,  // POSITION(x, s[, start][, occurrence]) (clickhouse)
};

struct TypedFunctionFeatures {
  DatePartDayNames date_part_day_names = DatePartDayNames::Short;
  // The unit inside EXTRACT in lower case (the Hive family).
  bool extract_lowercase_units = false;
  // DATEDIFF(unit, start, end): the start of the difference first (snowflake).
  bool date_diff_start_first = false;
  // LAST_DAY(x, WEEK(day)) loses the day: only WEEK can be written (bigquery).
  bool last_day_week_without_day = false;
  // The name of APPROX_DISTINCT(x).
  std::string_view approx_distinct_name = "APPROX_DISTINCT";
  // APPROX_DISTINCT(x) as APPROXIMATE COUNT(DISTINCT x) (redshift).
  bool approximate_count_keyword = false;
  // Approximate distinct counts as APPROXIMATE_COUNT_DISTINCT, a filter
  // folded into a CASE argument (vertica).
  bool approximate_count_distinct_call = false;
  // MOD(a, b) as a % b.
  bool mod_function_as_operator = false;
  // POWER(a, b) as a ** b (teradata).
  bool power_operator = false;
  // SAFE_ADD / SAFE_SUBTRACT / SAFE_MULTIPLY named TRY_... (spark, databricks).
  bool safe_arithmetic_try_names = false;
  // x[i] and x[a:b] cannot be written: index bases and bounds differ (vertica).
  bool subscript_refused = false;
  // SYSDATE is written as such (else as CURRENT_TIMESTAMP).
  bool sysdate_keyword = false;
  // CURRENT_TIMESTAMP standing for SYSDATE takes "()".
  bool sysdate_timestamp_parens = false;
  StrPositionForm str_position = StrPositionForm::Strpos;
  // A variant path extraction as x:path (databricks; else GET_PATH(x, path)).
  bool variant_extract_colon_path = false;
};

// The row of a target dialect; none (no target) gives the row of
// generation without a target, which `generic` shares. Rows are built once
// per process and shared read-only.
const TypedFunctionFeatures& typed_function_features(std::optional<DialectType> target);
// The row of the generator's target.
const TypedFunctionFeatures& typed_features(const Generator& g);

}  // namespace tarnwick
