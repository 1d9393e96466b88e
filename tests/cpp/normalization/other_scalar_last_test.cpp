// BigQuery clock differences, parsing, regular expressions, series and
// ClickHouse's numeric guards, through transpile where the BigQuery reader
// leaves the call to the scalar normalizer, and given to the entry directly
// for the forms that reader never hands it.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "entries/transpile.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "generator/core/generator.h"
#include "normalization/other_scalar.h"
#include "support/support.h"
#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;

struct Case {
  const char* name;
  const char* sql;
  D read;
  D write;
  L level;
  const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LastScalarCalls : public ::testing::TestWithParam<Case> {};

TEST_P(LastScalarCalls, KeepTheirMeaning) {
  const Case& c = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, c.level), c.expected) << c.sql;
}

constexpr D kBq = D::BigQuery;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Transpiled, LastScalarCalls,
    ::testing::Values(
        // ROUND and SAFE_DIVIDE for ClickHouse.
        Case{"round_float_refused", "SELECT ROUND(1.5e0, 0)", kBq, D::ClickHouse, L::Raise,
             "Unsupported: BigQuery ROUND over FLOAT64 uses half-away-from-zero rounding, which ClickHouse cannot preserve is not supported in clickhouse"},
        Case{"round_float_kept_under_warn", "SELECT ROUND(1.5e0, 0)", kBq, D::ClickHouse, L::Warn, "SELECT ROUND(1.5e0, 0)"},
        Case{"round_exact_kept", "SELECT ROUND(2.5, 0), ROUND(3, 0), ROUND(CAST(a AS NUMERIC), 2, 'HALF_AWAY_FROM_ZERO')", kBq,
             D::ClickHouse, L::Raise, "SELECT ROUND(2.5, 0), ROUND(3, 0), ROUND(CAST(a AS Decimal), 2)"},
        Case{"round_half_even_is_bankers", "SELECT ROUND(x, 2, 'half_to_even'), ROUND(1.5e0, 0, 'ROUND_HALF_EVEN')", kBq,
             D::ClickHouse, L::Raise, "SELECT roundBankers(x, 2), roundBankers(1.5e0, 0)"},
        Case{"round_away_over_float_refused", "SELECT ROUND(CAST(a AS FLOAT64), 2, 'HALF_AWAY_FROM_ZERO')", kBq,
             D::ClickHouse, L::Raise, "Unsupported: BigQuery ROUND mode cannot be preserved for ClickHouse is not supported in clickhouse"},
        Case{"round_column_mode_dropped_under_warn", "SELECT ROUND(x, 2, m)", kBq, D::ClickHouse, L::Warn, "SELECT ROUND(x, 2)"},
        Case{"round_four_arguments_kept", "SELECT ROUND(x, 2, 'HALF_EVEN', 1)", kBq, D::ClickHouse, L::Raise,
             "SELECT ROUND(x, 2, 'HALF_EVEN', 1)"},
        Case{"snowflake_round_unresolved_refused", "SELECT ROUND(c, 0)", D::Snowflake, D::ClickHouse, L::Raise,
             "Unsupported: Snowflake ROUND with an unresolved input type cannot be preserved is not supported in clickhouse"},
        Case{"snowflake_round_mode_refused", "SELECT ROUND(2.5, 0, 'HALF_UP')", D::Snowflake, D::ClickHouse, L::Raise,
             "Unsupported: Snowflake ROUND mode cannot be preserved for ClickHouse is not supported in clickhouse"},
        Case{"safe_divide_decimal_refused", "SELECT SAFE_DIVIDE(1.5, 2)", kBq, D::ClickHouse, L::Raise,
             "Unsupported: BigQuery SAFE_DIVIDE with decimal operand types cannot be preserved is not supported in clickhouse"},
        Case{"safe_divide_unresolved_refused", "SELECT SAFE_DIVIDE(c, 2)", kBq, D::ClickHouse, L::Raise,
             "Unsupported: BigQuery SAFE_DIVIDE with unresolved operand types cannot be preserved is not supported in clickhouse"},
        Case{"safe_divide_decimal_guarded_under_warn", "SELECT SAFE_DIVIDE(1.5, 2)", kBq, D::ClickHouse, L::Warn,
             "SELECT CASE WHEN 2 <> 0 THEN 1.5 / 2 ELSE NULL END"},
        // A float cast is kept; another operand is cast to a float first.
        Case{"safe_divide_float_guard", "SELECT SAFE_DIVIDE(CAST(a AS FLOAT64), CAST(b AS INT64))", kBq, D::ClickHouse, L::Raise,
             "SELECT CASE WHEN NOT (isNaN(CAST(a AS Nullable(Float64))) OR isNaN(CAST(CAST(b AS Nullable(Int64)) AS Nullable(Float64)))) "
             "AND (CAST(CAST(b AS Nullable(Int64)) AS Nullable(Float64)) = 0 OR (isFinite(CAST(a AS Nullable(Float64))) "
             "AND isFinite(CAST(CAST(b AS Nullable(Int64)) AS Nullable(Float64))) AND NOT isFinite(CAST(a AS Nullable(Float64)) "
             "/ CAST(CAST(b AS Nullable(Int64)) AS Nullable(Float64))))) THEN NULL ELSE CAST(a AS Nullable(Float64)) / "
             "CAST(CAST(b AS Nullable(Int64)) AS Nullable(Float64)) END"},
        Case{"safe_divide_spark_operands_as_written", "SELECT SAFE_DIVIDE(a + 1, b)", kBq, D::Spark, L::Raise,
             "SELECT TRY_DIVIDE(a + 1, b)"},
        // Differences and truncation.
        Case{"diffs_duckdb", "SELECT TIMESTAMP_DIFF(a, b, HOUR), DATETIME_DIFF(a, b, WEEK), DATETIME_DIFF(a, b, DAY), TIME_DIFF('10:00:00', t, MINUTE)",
             kBq, D::DuckDB, L::Raise,
             "SELECT DATE_DIFF('HOUR', b, a), DATE_DIFF('WEEK', DATE_TRUNC('WEEK', b + INTERVAL '1' DAY), DATE_TRUNC('WEEK', a + INTERVAL '1' DAY)), "
             "DATE_DIFF('DAY', b, a), DATE_DIFF('MINUTE', t, CAST('10:00:00' AS TIME))"},
        Case{"datetime_diff_month_trino", "SELECT DATETIME_DIFF(a, b, MONTH)", kBq, D::Trino, L::Raise,
             "SELECT DATE_DIFF('MONTH', DATE_TRUNC('MONTH', b), DATE_TRUNC('MONTH', a))"},
        Case{"diff_kept_for_bigquery", "SELECT TIMESTAMP_DIFF(a, b, day)", kBq, kBq, L::Raise, "SELECT TIMESTAMP_DIFF(a, b, DAY)"},
        Case{"diff_snowflake_and_mysql_swap", "SELECT TIMESTAMP_DIFF(a, b, day)", kBq, D::MySQL, L::Raise,
             "SELECT TIMESTAMPDIFF(DAY, b, a)"},
        Case{"diff_snowflake", "SELECT TIMESTAMP_DIFF(a, b, HOUR)", kBq, D::Snowflake, L::Raise, "SELECT TIMESTAMPDIFF(HOUR, b, a)"},
        Case{"trunc_zone_duckdb", "SELECT DATETIME_TRUNC(x, MONTH, 'Europe/Berlin'), DATETIME_TRUNC(x, HOUR, 'Europe/Berlin')", kBq,
             D::DuckDB, L::Raise, "SELECT DATE_TRUNC('MONTH', x AT TIME ZONE 'Europe/Berlin') AT TIME ZONE 'Europe/Berlin', DATE_TRUNC('HOUR', x)"},
        Case{"trunc_unit_first_snowflake", "SELECT TIMESTAMP_TRUNC(x, DAY)", kBq, D::Snowflake, L::Raise,
             "SELECT TIMESTAMP_TRUNC('DAY', x)"},
        // Parsing and formatting.
        Case{"parse_duckdb_year_prefix", "SELECT PARSE_DATETIME('%Y-%m-%d %H:%M:%S', s), PARSE_TIMESTAMP('%F', s, 'UTC')", kBq, D::DuckDB,
             L::Raise, "SELECT STRPTIME('1970 ' || s, '%Y ' || '%Y-%m-%d %H:%M:%S'), STRPTIME('1970 ' || s, '%Y ' || '%Y-%m-%d')"},
        Case{"parse_datetime_snowflake", "SELECT PARSE_DATETIME('%Y-%m-%d %H:%M:%S', s)", kBq, D::Snowflake, L::Raise,
             "SELECT TO_TIMESTAMP_NTZ(s, 'yyyy-mm-DD HH24:MI:SS')"},
        Case{"parse_datetime_snowflake_unknown_element", "SELECT PARSE_DATETIME('%Y %Q', s)", kBq, D::Snowflake, L::Raise,
             "Unsupported: BigQuery PARSE_DATETIME format element without a Snowflake counterpart is not supported in snowflake"},
        Case{"format_timestamp_snowflake_column_format", "SELECT FORMAT_TIMESTAMP(f, ts)", kBq, D::Snowflake, L::Raise,
             "Unsupported: BigQuery FORMAT_TIMESTAMP with a format that is not a constant is not supported in snowflake"},
        Case{"format_timestamp_snowflake", "SELECT FORMAT_TIMESTAMP('%Y-%m-%d', ts)", kBq, D::Snowflake, L::Raise,
             "SELECT TO_CHAR(CAST(ts AS TIMESTAMP), 'yyyy-mm-DD')"},
        Case{"parse_timestamp_zone_kept_trino", "SELECT PARSE_TIMESTAMP('%F', s, 'UTC')", kBq, D::Trino, L::Raise,
             "SELECT PARSE_TIMESTAMP('%F', s, 'UTC')"},
        Case{"format_datetime_bigquery_compact", "SELECT FORMAT_DATETIME('%H:%M:%S', TIMESTAMP '2024-05-01 10:00:00')", kBq, kBq,
             L::Raise, "SELECT FORMAT_DATETIME('%T', CAST('2024-05-01 10:00:00' AS DATETIME))"},
        Case{"format_duckdb", "SELECT FORMAT_DATETIME('%F', x), FORMAT_TIMESTAMP('%Y', '2024-05-01')", kBq, D::DuckDB, L::Raise,
             "SELECT STRFTIME(x, '%Y-%m-%d'), STRFTIME(CAST(CAST('2024-05-01' AS TIMESTAMPTZ) AS TIMESTAMP), '%Y')"},
        Case{"epochs_duckdb", "SELECT TIMESTAMP_SECONDS(x), TIMESTAMP_MILLIS(x), TIMESTAMP_MICROS(x)", kBq, D::DuckDB, L::Raise,
             "SELECT TO_TIMESTAMP(x), EPOCH_MS(x), MAKE_TIMESTAMP(x)"},
        Case{"current_keywords_postgres", "SELECT CURRENT_TIMESTAMP(), CURRENT_TIMESTAMP(3), CURRENT_DATE(), CURRENT_TIME(), CURRENT_DATETIME()",
             kBq, D::PostgreSQL, L::Raise, "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP(3), CURRENT_DATE, CURRENT_TIME, CURRENT_DATETIME()"},
        Case{"bare_current_timestamp_keeps_no_parentheses", "SELECT CURRENT_TIMESTAMP", kBq, D::Hana, L::Raise,
             "SELECT CURRENT_TIMESTAMP FROM SYS.DUMMY"},
        Case{"current_timestamp_call_snowflake", "SELECT CURRENT_TIMESTAMP()", kBq, D::Snowflake, L::Raise, "SELECT CURRENT_TIMESTAMP()"},
        Case{"current_date_zone_snowflake", "SELECT CURRENT_DATE('America/Los_Angeles')", kBq, D::Snowflake, L::Raise,
             "SELECT CAST(CONVERT_TIMEZONE('America/Los_Angeles', CURRENT_TIMESTAMP()) AS DATE)"},
        Case{"current_date_zone_kept_bigquery", "SELECT CURRENT_DATE('America/Los_Angeles')", kBq, kBq, L::Raise,
             "SELECT CURRENT_DATE('America/Los_Angeles')"},
        // The date is read off the timestamp at the zone, never a date put at a zone.
        Case{"current_date_zone_postgres", "SELECT CURRENT_DATE('America/Los_Angeles'), CURRENT_DATE(a, b)", kBq, D::PostgreSQL,
             L::Raise, "SELECT CAST(CURRENT_TIMESTAMP AT TIME ZONE 'America/Los_Angeles' AS DATE), CURRENT_DATE(a, b)"},
        // Regular expressions.
        Case{"regexp_extract_groups_duckdb", "SELECT REGEXP_EXTRACT(s, 'a(b)'), REGEXP_EXTRACT(s, 'b'), REGEXP_EXTRACT(s, p)", kBq,
             D::DuckDB, L::Raise, "SELECT REGEXP_EXTRACT(s, 'a(b)', 1), REGEXP_EXTRACT(s, 'b'), REGEXP_EXTRACT(s, p, 1)"},
        Case{"regexp_extract_position_trino", "SELECT REGEXP_EXTRACT(s, p, 1), REGEXP_EXTRACT(s, p, 3)", kBq, D::Trino, L::Raise,
             "SELECT REGEXP_EXTRACT(s, p, 1), REGEXP_EXTRACT(NULLIF(SUBSTR(s, 3), ''), p, 1)"},
        Case{"regexp_extract_occurrence_duckdb", "SELECT REGEXP_EXTRACT(s, 'a(b)', 1, 2), REGEXP_EXTRACT(s, p, 1, 1), REGEXP_EXTRACT(s, 'x(y)', 1.0)",
             kBq, D::DuckDB, L::Raise,
             "SELECT ARRAY_EXTRACT(REGEXP_EXTRACT_ALL(s, 'a(b)', 1), 2), REGEXP_EXTRACT(s, p, 1), REGEXP_EXTRACT(NULLIF(SUBSTRING(s, 1.0), ''), 'x(y)', 1)"},
        Case{"regexp_extract_kept", "SELECT REGEXP_EXTRACT(s, p, 1, 2, 5)", kBq, D::DuckDB, L::Raise, "SELECT REGEXP_EXTRACT(s, p, 1, 2, 5)"},
        Case{"regexp_extract_snowflake", "SELECT REGEXP_EXTRACT(s, p, 2)", kBq, D::Snowflake, L::Raise, "SELECT REGEXP_SUBSTR(s, p, 2)"},
        Case{"regexp_extract_all_duckdb", "SELECT REGEXP_EXTRACT_ALL(s, '(a'), REGEXP_EXTRACT_ALL(s, p), REGEXP_EXTRACT_ALL(s, 'a(b)')", kBq,
             D::DuckDB, L::Raise, "SELECT REGEXP_EXTRACT_ALL(s, '(a'), REGEXP_EXTRACT_ALL(s, p), REGEXP_EXTRACT_ALL(s, 'a(b)', 1)"},
        Case{"regexp_extract_all_spark", "SELECT REGEXP_EXTRACT_ALL(s, 'a(b)'), REGEXP_EXTRACT_ALL(s, 'ab')", kBq, D::Spark, L::Raise,
             "SELECT REGEXP_EXTRACT_ALL(s, 'a(b)'), REGEXP_EXTRACT_ALL(s, 'ab', 0)"},
        Case{"regexp_extract_all_trino", "SELECT REGEXP_EXTRACT_ALL(s, 'a(b)'), REGEXP_EXTRACT_ALL(s, 'ab')", kBq, D::Trino, L::Raise,
             "SELECT REGEXP_EXTRACT_ALL(s, 'a(b)', 1), REGEXP_EXTRACT_ALL(s, 'ab')"},
        Case{"regexp_contains_and_contains_substr", "SELECT REGEXP_CONTAINS(s, 'a.c'), CONTAINS_SUBSTR('Abc', 'B')", kBq, D::DuckDB,
             L::Raise, "SELECT REGEXP_MATCHES(s, 'a.c'), CONTAINS(LOWER('Abc'), LOWER('B'))"},
        // Series, arrays and JSON.
        Case{"generate_array_duckdb", "SELECT GENERATE_ARRAY(1, 10), GENERATE_ARRAY(1, 10, 2, 5)", kBq, D::DuckDB, L::Raise,
             "SELECT GENERATE_SERIES(1, 10), GENERATE_SERIES(1, 10, 2)"},
        Case{"generate_date_array_duckdb", "SELECT GENERATE_DATE_ARRAY('2024-01-01', '2024-01-31')", kBq, D::DuckDB, L::Raise,
             "SELECT CAST(GENERATE_SERIES(CAST('2024-01-01' AS DATE), CAST('2024-01-31' AS DATE), INTERVAL '1' DAY) AS DATE[])"},
        Case{"generate_date_array_bigquery_step", "SELECT GENERATE_DATE_ARRAY('2024-01-01', '2024-01-31')", kBq, kBq, L::Raise,
             "SELECT GENERATE_DATE_ARRAY('2024-01-01', '2024-01-31', INTERVAL '1' DAY)"},
        Case{"generate_timestamp_array_duckdb", "SELECT GENERATE_TIMESTAMP_ARRAY('2024-01-01', '2024-01-02', INTERVAL 1 HOUR)", kBq,
             D::DuckDB, L::Raise,
             "SELECT GENERATE_SERIES(CAST('2024-01-01' AS TIMESTAMP), CAST('2024-01-02' AS TIMESTAMP), INTERVAL '1' HOUR)"},
        // Unnested series: only a series stepping by date units is read as dates.
        Case{"unnest_number_series_postgres", "SELECT x FROM UNNEST(GENERATE_ARRAY(1, 3)) AS x", kBq, D::PostgreSQL, L::Raise,
             "SELECT x FROM (SELECT value AS x FROM GENERATE_SERIES(1, 3) AS _t(value)) AS x"},
        Case{"unnest_date_series_postgres", "SELECT x FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2024-01-03')) AS x", kBq,
             D::PostgreSQL, L::Raise,
             "SELECT x FROM (SELECT CAST(value AS DATE) AS x FROM GENERATE_SERIES('2024-01-01', '2024-01-03', INTERVAL '1 DAY') AS _t(value)) AS x"},
        Case{"unnest_hour_series_not_lifted_as_dates_mysql", "SELECT x FROM UNNEST(GENERATE_TIMESTAMP_ARRAY(a, b, INTERVAL 1 HOUR)) AS x",
             kBq, D::MySQL, L::Raise, "Unsupported: UNNEST is not supported in mysql"},
        Case{"array_to_string_null_text_duckdb", "SELECT ARRAY_TO_STRING(arr, ',', 'null'), ARRAY_TO_STRING(arr, ',')", kBq, D::DuckDB,
             L::Raise, "SELECT ARRAY_TO_STRING(LIST_TRANSFORM(arr, x -> COALESCE(x, 'null')), ','), ARRAY_TO_STRING(arr, ',')"},
        Case{"json_value_array_snowflake", "SELECT JSON_VALUE_ARRAY(j, '$.items')", kBq, D::Snowflake, L::Raise,
             "SELECT TRANSFORM(GET_PATH(PARSE_JSON(j), 'items'), x -> CAST(x AS VARCHAR))"},
        Case{"json_value_array_duckdb", "SELECT JSON_VALUE_ARRAY(j, '$.items')", kBq, D::DuckDB, L::Raise,
             "SELECT CAST(j -> '$.items' AS TEXT[])"},
        Case{"to_json_string_trino", "SELECT TO_JSON_STRING(x), TO_JSON_STRING()", kBq, D::Trino, L::Raise,
             "SELECT JSON_FORMAT(CAST(x AS JSON)), JSON_FORMAT(CAST(NULL AS JSON))"},
        Case{"to_json_string_duckdb_drops_pretty", "SELECT TO_JSON_STRING(x, true)", kBq, D::DuckDB, L::Raise,
             "SELECT CAST(TO_JSON(x) AS TEXT)"},
        Case{"to_json_string_athena_kept", "SELECT TO_JSON_STRING(x, true)", kBq, D::Athena, L::Raise,
             "SELECT TO_JSON_STRING(x, TRUE)"},
        Case{"to_json_string_spark", "SELECT TO_JSON_STRING(x)", kBq, D::Spark, L::Raise, "SELECT TO_JSON(x)"}));
// clang-format on

// The entry given one call directly: `args` are parsed as the arguments of
// a generic call, which is then renamed to `name`.
std::string entry(std::string_view name, std::string_view args, D read, D write, bool strict) {
  auto parsed = test_support::parse_expr("_F(" + std::string(args) + ")");
  if (!parsed.ok()) return "parse error: " + parsed.error().to_string();
  Expression call = std::move(*parsed);
  call.get<Kind::Function>().name = std::string(name);
  auto out = normalize_other_scalar_function(std::move(call), read, write, strict);
  if (!out.ok()) return out.error().to_string();
  auto text = generate_sql(dialect_for_type(write), *out);
  return text.ok() ? *text : "generate error: " + text.error().to_string();
}

struct EntryCase {
  const char* label;
  const char* name;
  const char* args;
  D read;
  D write;
  const char* expected;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.label; }

class LastScalarArms : public ::testing::TestWithParam<EntryCase> {};

TEST_P(LastScalarArms, RewriteTheCall) {
  const EntryCase& c = GetParam();
  EXPECT_EQ(entry(c.name, c.args, c.read, c.write, true), c.expected) << c.name << "(" << c.args << ")";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Arms, LastScalarArms,
    ::testing::Values(
        EntryCase{"round_without_arguments_rebuilt", "round", "", kBq, D::ClickHouse, "round()"},
        // DateTime64 holds the years 1900 to 2299.
        EntryCase{"timestamp_year_1900_kept", "TIMESTAMP", "'1900-01-01'", kBq, D::ClickHouse, "toDateTime64('1900-01-01', 6, 'UTC')"},
        EntryCase{"timestamp_year_2299_kept", "TIMESTAMP", "'2299-12-31'", kBq, D::ClickHouse, "toDateTime64('2299-12-31', 6, 'UTC')"},
        EntryCase{"timestamp_year_2300_refused", "TIMESTAMP", "'2300-01-01'", kBq, D::ClickHouse,
                  "Unsupported: BigQuery TIMESTAMP literal is outside ClickHouse DateTime64's 1900-2299 range is not supported in clickhouse"},
        EntryCase{"timestamp_plus_sign_counts_as_digit", "TIMESTAMP", "'+199-01-01'", kBq, D::ClickHouse,
                  "Unsupported: BigQuery TIMESTAMP literal is outside ClickHouse DateTime64's 1900-2299 range is not supported in clickhouse"},
        EntryCase{"timestamp_no_year_kept", "TIMESTAMP", "'abcd'", kBq, D::ClickHouse, "toDateTime64('abcd', 6, 'UTC')"},
        EntryCase{"diff_two_arguments_rebuilt", "TIMESTAMP_DIFF", "a, b", kBq, D::DuckDB, "TIMESTAMP_DIFF(a, b)"},
        EntryCase{"trunc_one_argument_rebuilt", "DATETIME_TRUNC", "x", kBq, D::DuckDB, "DATETIME_TRUNC(x)"},
        EntryCase{"diff_number_unit_is_day", "TIMESTAMP_DIFF", "a, b, 7", kBq, D::Trino, "DATE_DIFF('DAY', b, a)"},
        EntryCase{"datetime_trunc_timestamp_literal_plain", "DATETIME_TRUNC", "TIMESTAMP '2024-01-01 10:00:00', 'DAY'", kBq,
                  D::DuckDB, "DATE_TRUNC('DAY', CAST('2024-01-01 10:00:00' AS TIMESTAMP))"},
        EntryCase{"timestamp_trunc_timestamp_literal_zoned", "TIMESTAMP_TRUNC", "TIMESTAMP '2024-01-01 10:00:00', 'DAY'", kBq,
                  D::DuckDB, "DATE_TRUNC('DAY', CAST('2024-01-01 10:00:00' AS TIMESTAMPTZ))"},
        EntryCase{"parse_datetime_three_arguments_rebuilt", "PARSE_DATETIME", "f, s, z", kBq, D::DuckDB, "PARSE_DATETIME(f, s, z)"},
        EntryCase{"format_timestamp_three_arguments_rebuilt", "FORMAT_TIMESTAMP", "f, s, z", kBq, D::DuckDB, "FORMAT_TIMESTAMP(f, s, z)"},
        EntryCase{"epoch_without_argument_rebuilt", "TIMESTAMP_MILLIS", "", kBq, D::DuckDB, "TIMESTAMP_MILLIS()"},
        EntryCase{"epoch_every_target", "TIMESTAMP_MILLIS", "x", kBq, D::Snowflake, "TO_TIMESTAMP(x, 3)"},
        EntryCase{"regexp_extract_other_source_rebuilt", "REGEXP_EXTRACT", "s, 'a(b)'", D::Snowflake, D::DuckDB,
                  "REGEXP_EXTRACT(s, 'a(b)')"},
        EntryCase{"regexp_extract_all_one_argument_rebuilt", "REGEXP_EXTRACT_ALL", "s", kBq, D::DuckDB, "REGEXP_EXTRACT_ALL(s)"},
        EntryCase{"regexp_extract_all_snowflake_group", "REGEXP_EXTRACT_ALL", "s, 'a(b)'", kBq, D::Snowflake,
                  "REGEXP_EXTRACT_ALL(s, 'a(b)', 1, 1, 'c', 1)"},
        EntryCase{"generate_date_array_postgres_step", "GENERATE_DATE_ARRAY", "a, b", kBq, D::PostgreSQL,
                  "GENERATE_SERIES(a, b, INTERVAL '1 DAY')"},
        EntryCase{"array_concat_agg_snowflake", "ARRAY_CONCAT_AGG", "x", kBq, D::Snowflake, "ARRAY_FLATTEN(ARRAY_AGG(x))"},
        EntryCase{"percentile_cont_duckdb", "PERCENTILE_CONT", "x, 0.5, y", kBq, D::DuckDB, "QUANTILE_CONT(x, 0.5)"},
        EntryCase{"percentile_cont_other_source_rebuilt", "PERCENTILE_CONT", "x, 0.5", D::Snowflake, D::DuckDB,
                  "PERCENTILE_CONT(x, 0.5)"},
        EntryCase{"json_value_array_bare_dollar_path", "JSON_VALUE_ARRAY", "j, '$'", kBq, D::Snowflake,
                  "TRANSFORM(GET_PATH(PARSE_JSON(j), ''), x -> CAST(x AS VARCHAR))"},
        EntryCase{"json_value_array_one_argument_rebuilt", "JSON_VALUE_ARRAY", "j", kBq, D::Snowflake, "JSON_VALUE_ARRAY(j)"}));
// clang-format on

}  // namespace
}  // namespace tarnwick
