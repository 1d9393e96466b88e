// Date and time constructs read in one dialect and written for another:
// the target's own form of each conversion, part, zone and month rule, the
// refusals that keep a meaning from being changed in silence, and the
// small builders the collection rewrites use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/functions_111_250.h"
#include "generator/core/generator.h"
#include "normalization/temporal_builders.h"
#include "transforms/dialect_cases.h"
#include "tree/build.h"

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

class Temporal : public ::testing::TestWithParam<Case> {};

TEST_P(Temporal, KeepsItsMeaningInTheTarget) {
  const Case& c = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, c.level), c.expected) << c.sql;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Conversions, Temporal,
    ::testing::Values(
        Case{"ts_or_ds_to_date_format_kept", "SELECT TS_OR_DS_TO_DATE(x, '%d/%m')", D::Generic, D::DuckDB, L::Raise,
             "SELECT CAST(STRPTIME(x, '%d/%m') AS DATE)"},
        // A format from a column cannot go into the node: refused, or kept as written.
        Case{"ts_or_ds_to_date_column_format_refused", "SELECT TS_OR_DS_TO_DATE(x, col)", D::Generic, D::DuckDB,
             L::Raise,
             "Unsupported: TS_OR_DS_TO_DATE with a format that is not a string literal is not supported in duckdb"},
        Case{"ts_or_ds_to_date_column_format_kept", "SELECT TS_OR_DS_TO_DATE(x, col)", D::Generic, D::DuckDB,
             L::Ignore, "SELECT TS_OR_DS_TO_DATE(x, col)"},
        Case{"ts_or_ds_to_date_no_argument", "SELECT TS_OR_DS_TO_DATE()", D::Generic, D::MySQL, L::Raise,
             "SELECT TS_OR_DS_TO_DATE()"},
        Case{"date_str_to_date_sqlite_bare", "SELECT DATE_STR_TO_DATE(x)", D::Generic, D::SQLite, L::Raise,
             "SELECT x"},
        Case{"time_str_to_date_trino_timestamp", "SELECT TIME_STR_TO_DATE(x)", D::Generic, D::Trino, L::Raise,
             "SELECT CAST(x AS TIMESTAMP)"},
        Case{"date_to_di_sqlite_custom_int", "SELECT DATE_TO_DI(x)", D::Generic, D::SQLite, L::Raise,
             "SELECT CAST(STRFTIME(x, '%Y%m%d') AS INT)"},
        // MySQL and PostgreSQL have no STRFTIME.
        Case{"date_to_di_mysql", "SELECT DATE_TO_DI(x)", D::Generic, D::MySQL, L::Raise,
             "SELECT CAST(DATE_FORMAT(x, '%Y%m%d') AS SIGNED)"},
        Case{"date_to_di_postgres", "SELECT DATE_TO_DI(x)", D::Generic, D::PostgreSQL, L::Raise,
             "SELECT CAST(TO_CHAR(x, 'YYYYMMDD') AS INT)"},
        Case{"date_to_di_spark", "SELECT DATE_TO_DI(x)", D::Generic, D::Spark, L::Raise,
             "SELECT CAST(DATE_FORMAT(x, 'yyyyMMdd') AS INT)"},
        // CAST(x AS STRING) does not parse in MySQL.
        Case{"ts_or_ds_to_date_str_mysql", "SELECT TS_OR_DS_TO_DATE_STR(x)", D::Generic, D::MySQL, L::Raise,
             "SELECT SUBSTRING(CAST(x AS CHAR), 1, 10)"},
        Case{"ts_or_ds_to_date_str_spark", "SELECT TS_OR_DS_TO_DATE_STR(x)", D::Generic, D::Spark, L::Raise,
             "SELECT SUBSTRING(CAST(x AS STRING), 1, 10)"},
        Case{"time_to_time_str_redshift", "SELECT TIME_TO_TIME_STR(x)", D::Generic, D::Redshift, L::Raise,
             "SELECT CAST(x AS VARCHAR(MAX))"},
        Case{"di_to_date_duckdb", "SELECT DI_TO_DATE(x)", D::Generic, D::DuckDB, L::Raise,
             "SELECT CAST(STRPTIME(CAST(x AS TEXT), '%Y%m%d') AS DATE)"},
        Case{"di_to_date_trino", "SELECT DI_TO_DATE(x)", D::Generic, D::Trino, L::Raise,
             "SELECT CAST(DATE_PARSE(CAST(x AS VARCHAR), '%Y%m%d') AS DATE)"},
        Case{"ts_or_di_to_di_duckdb", "SELECT TS_OR_DI_TO_DI(x)", D::Generic, D::DuckDB, L::Raise,
             "SELECT CAST(SUBSTR(REPLACE(CAST(x AS TEXT), '-', ''), 1, 8) AS INT)"}));

INSTANTIATE_TEST_SUITE_P(
    UnixTime, Temporal,
    ::testing::Values(
        Case{"unix_to_str_literal_format_node", "SELECT UNIX_TO_STR(x, '%Y')", D::Generic, D::DuckDB, L::Raise,
             "SELECT STRFTIME(TO_TIMESTAMP(x), '%Y')"},
        Case{"unix_to_str_column_format_presto", "SELECT UNIX_TO_STR(x, f)", D::Generic, D::Presto, L::Raise,
             "SELECT DATE_FORMAT(FROM_UNIXTIME(x), f)"},
        Case{"unix_to_time_str_trino", "SELECT UNIX_TO_TIME_STR(x)", D::Generic, D::Trino, L::Raise,
             "SELECT CAST(FROM_UNIXTIME(x) AS VARCHAR)"},
        Case{"time_to_str_bigquery_short_forms", "SELECT TIME_TO_STR(x, '%Y-%m-%d %H:%M:%S')", D::Generic,
             D::BigQuery, L::Raise, "SELECT FORMAT_DATE('%F %T', x)"},
        Case{"time_to_str_duckdb_format_kept", "SELECT TIME_TO_STR(x, '%Y-%m-%d %H:%M:%S')", D::Generic,
             D::DuckDB, L::Raise, "SELECT STRFTIME(x, '%Y-%m-%d %H:%M:%S')"},
        Case{"time_to_str_datafusion", "SELECT TIME_TO_STR(d, '%H')", D::Generic, D::DataFusion, L::Raise,
             "SELECT to_char(d, '%H')"},
        Case{"str_to_unix_duckdb", "SELECT STR_TO_UNIX(x, '%Y')", D::Generic, D::DuckDB, L::Raise,
             "SELECT EPOCH(STRPTIME(x, '%Y'))"},
        Case{"time_str_to_unix_spark_kept", "SELECT TIME_STR_TO_UNIX(x)", D::Generic, D::Spark, L::Raise,
             "SELECT TIME_STR_TO_UNIX(x)"},
        Case{"time_str_to_unix_duckdb", "SELECT TIME_STR_TO_UNIX(x)", D::Generic, D::DuckDB, L::Raise,
             "SELECT EPOCH(CAST(x AS TIMESTAMP))"},
        Case{"date_from_unix_date_literal_pg", "SELECT DATE_FROM_UNIX_DATE(3)", D::Generic, D::PostgreSQL, L::Raise,
             "SELECT CAST('1970-01-01' AS DATE) + INTERVAL '3 DAY'"},
        Case{"date_from_unix_date_negative_pg", "SELECT DATE_FROM_UNIX_DATE(-3)", D::Generic, D::PostgreSQL,
             L::Raise, "SELECT CAST('1970-01-01' AS DATE) + INTERVAL '-3 DAY'"},
        // A column count multiplies one day: its value is kept.
        Case{"date_from_unix_date_column_pg", "SELECT DATE_FROM_UNIX_DATE(n + 1)", D::Generic, D::PostgreSQL,
             L::Raise, "SELECT CAST('1970-01-01' AS DATE) + (n + 1) * INTERVAL '1 DAY'"},
        Case{"date_from_unix_date_tsql", "SELECT DATE_FROM_UNIX_DATE(n)", D::Generic, D::TSQL, L::Raise,
             "SELECT DATEADD(DAY, n, CAST('1970-01-01' AS DATE))"},
        Case{"date_from_unix_date_bigquery_kept", "SELECT DATE_FROM_UNIX_DATE(n)", D::Generic, D::BigQuery,
             L::Raise, "SELECT DATE_FROM_UNIX_DATE(n)"}));

INSTANTIATE_TEST_SUITE_P(
    ClockAndWeekdays, Temporal,
    ::testing::Values(
        Case{"current_timestamp_precision_clickhouse", "SELECT CURRENT_TIMESTAMP(3)", D::Snowflake, D::ClickHouse,
             L::Ignore, "SELECT now64(3)"},
        Case{"current_time_clickhouse", "SELECT CURRENT_TIME", D::Snowflake, D::ClickHouse, L::Ignore,
             "SELECT toTime64(now64(9), 9)"},
        Case{"epoch_trino", "SELECT EPOCH(x)", D::DuckDB, D::Trino, L::Raise, "SELECT TO_UNIXTIME(x)"},
        // Athena runs the Trino engine: no EPOCH there.
        Case{"epoch_athena", "SELECT EPOCH(x)", D::DuckDB, D::Athena, L::Raise, "SELECT TO_UNIXTIME(x)"},
        Case{"epoch_ms_generic", "SELECT EPOCH_MS(x)", D::DuckDB, D::Generic, L::Raise, "SELECT EPOCH_MS(x)"},
        Case{"epoch_ms_postgres", "SELECT EPOCH_MS(x)", D::DuckDB, D::PostgreSQL, L::Raise,
             "SELECT TO_TIMESTAMP(CAST(x AS DOUBLE PRECISION) / POWER(10, 3))"},
        Case{"epoch_ms_clickhouse", "SELECT EPOCH_MS(x)", D::DuckDB, D::ClickHouse, L::Raise,
             "SELECT fromUnixTimestamp64Milli(CAST(x AS Nullable(Int64)))"},
        // Sunday 1 to Saturday 7 in both: ISODOW counts Monday 1 to Sunday 7.
        Case{"day_of_week_duckdb", "SELECT DAYOFWEEK(x)", D::MySQL, D::DuckDB, L::Raise,
             "SELECT (ISODOW(x) % 7 + 1)"},
        Case{"day_of_week_spark", "SELECT DAYOFWEEK(x)", D::MySQL, D::Spark, L::Raise, "SELECT DAYOFWEEK(x)"},
        Case{"week_of_year_snowflake", "SELECT WEEKOFYEAR(d)", D::MySQL, D::Snowflake, L::Raise,
             "SELECT WEEKISO(d)"}));

INSTANTIATE_TEST_SUITE_P(
    PartsAndTruncation, Temporal,
    ::testing::Values(
        Case{"extract_second_tsql", "SELECT EXTRACT(SECOND FROM ts)", D::PostgreSQL, D::TSQL, L::Raise,
             "SELECT DATEPART(SECOND, ts) + DATEPART(MICROSECOND, ts) / 1000000.0"},
        Case{"date_part_second_tsql", "SELECT DATE_PART('second', ts)", D::PostgreSQL, D::TSQL, L::Raise,
             "SELECT CAST(DATEPART(SECOND, ts) + DATEPART(MICROSECOND, ts) / 1000000.0 AS FLOAT)"},
        Case{"date_part_milliseconds_tsql", "SELECT DATE_PART('ms', ts)", D::PostgreSQL, D::TSQL, L::Raise,
             "SELECT CAST(DATEPART(SECOND, ts) * 1000 + DATEPART(MICROSECOND, ts) / 1000.0 AS FLOAT)"},
        Case{"extract_microseconds_tsql", "SELECT EXTRACT(MICROSECONDS FROM ts)", D::PostgreSQL, D::TSQL,
             L::Raise, "SELECT DATEPART(SECOND, ts) * 1000000 + DATEPART(MICROSECOND, ts)"},
        Case{"date_part_year_tsql_double", "SELECT DATE_PART('year', ts)", D::PostgreSQL, D::TSQL, L::Raise,
             "SELECT CAST(DATEPART(year, ts) AS FLOAT)"},
        Case{"extract_year_tsql_kept", "SELECT EXTRACT(YEAR FROM ts)", D::PostgreSQL, D::TSQL, L::Raise,
             "SELECT DATEPART(YEAR, ts)"},
        Case{"date_part_unit_snowflake_bare", "SELECT DATE_PART('MONTH', d)", D::PostgreSQL, D::Snowflake,
             L::Raise, "SELECT DATE_PART(month, d)"},
        // A text that is no date part never becomes a name.
        Case{"date_part_text_snowflake_stays_string", "SELECT DATE_PART('a) OR (1', d)", D::PostgreSQL,
             D::Snowflake, L::Raise, "SELECT DATE_PART('a) OR (1', d)"},
        Case{"trunc_custom_unit_clickhouse", "SELECT TRUNC(d, 'mm')", D::Oracle, D::ClickHouse, L::Raise,
             "SELECT dateTrunc('MM', d)"},
        Case{"trunc_trino_unit_first", "SELECT TRUNC(d, 'month')", D::Oracle, D::Trino, L::Raise,
             "SELECT DATE_TRUNC('month', d)"},
        Case{"date_bin_duckdb", "SELECT DATE_BIN(INTERVAL '15 minutes', ts, TIMESTAMP '2001-01-01')",
             D::PostgreSQL, D::DuckDB, L::Raise,
             "SELECT TIME_BUCKET(INTERVAL '15' MINUTE, ts, CAST('2001-01-01' AS TIMESTAMP))"},
        Case{"date_trunc_starrocks_unit_first", "SELECT DATE_TRUNC('month', d)", D::Generic, D::StarRocks,
             L::Raise, "SELECT DATE_TRUNC('MONTH', d)"},
        Case{"timestamp_trunc_starrocks_unit_second", "SELECT TIMESTAMP_TRUNC(d, 'month')", D::Generic,
             D::StarRocks, L::Raise, "SELECT DATE_TRUNC(d, 'MONTH')"},
        Case{"date_trunc_mysql_quarter", "SELECT DATE_TRUNC('quarter', d)", D::Generic, D::MySQL, L::Raise,
             "SELECT STR_TO_DATE(CONCAT(YEAR(d), ' ', QUARTER(d) * 3 - 2, ' 1'), '%Y %c %e')"},
        Case{"date_trunc_mysql_day", "SELECT DATE_TRUNC('day', d)", D::Generic, D::MySQL, L::Raise,
             "SELECT DATE(d)"},
        Case{"date_trunc_bigquery_bare_unit", "SELECT DATE_TRUNC('month', d)", D::Generic, D::BigQuery, L::Raise,
             "SELECT DATE_TRUNC(d, MONTH)"},
        Case{"date_trunc_bigquery_text_kept", "SELECT DATE_TRUNC('x) OR (1', d)", D::Generic, D::BigQuery,
             L::Raise, "SELECT DATE_TRUNC('x) OR (1', d)"},
        // The zone is the call's own, even when a column gives it.
        Case{"timestamp_trunc_duckdb_zone_column", "SELECT TIMESTAMP_TRUNC(ts, 'day', tz_col)", D::Generic,
             D::DuckDB, L::Raise, "SELECT DATE_TRUNC('DAY', ts AT TIME ZONE tz_col) AT TIME ZONE tz_col"},
        Case{"timestamp_trunc_snowflake_zone_refused", "SELECT TIMESTAMP_TRUNC(ts, 'day', 'Europe/Paris')",
             D::Generic, D::Snowflake, L::Raise,
             "Unsupported: TIMESTAMP_TRUNC with a time zone argument is not supported in snowflake"},
        Case{"timestamp_trunc_snowflake", "SELECT TIMESTAMP_TRUNC(ts, 'day')", D::Generic, D::Snowflake, L::Raise,
             "SELECT DATE_TRUNC('DAY', ts)"}));

INSTANTIATE_TEST_SUITE_P(
    TimeZones, Temporal,
    ::testing::Values(
        Case{"convert_timezone_redshift_three", "SELECT CONVERT_TIMEZONE('UTC', 'America/New_York', ts)",
             D::Snowflake, D::Redshift, L::Raise, "SELECT CONVERT_TIMEZONE('UTC', 'America/New_York', ts)"},
        Case{"at_time_zone_trino", "SELECT ts AT TIME ZONE 'UTC'", D::PostgreSQL, D::Trino, L::Raise,
             "SELECT AT_TIMEZONE(ts, 'UTC')"},
        Case{"at_time_zone_spark", "SELECT ts AT TIME ZONE z", D::PostgreSQL, D::Spark, L::Raise,
             "SELECT FROM_UTC_TIMESTAMP(ts, z)"},
        Case{"at_time_zone_snowflake", "SELECT ts AT TIME ZONE 'UTC'", D::PostgreSQL, D::Snowflake, L::Raise,
             "SELECT CONVERT_TIMEZONE('UTC', ts)"},
        Case{"at_time_zone_bigquery", "SELECT ts AT TIME ZONE 'UTC'", D::PostgreSQL, D::BigQuery, L::Raise,
             "SELECT TIMESTAMP(DATETIME(ts, 'UTC'))"},
        Case{"time_str_to_time_mysql_fraction", "SELECT TIME_STR_TO_TIME('2020-01-01 10:00:00.123')", D::Generic,
             D::MySQL, L::Raise, "SELECT CAST('2020-01-01 10:00:00.123' AS DATETIME(3))"},
        // MySQL keeps six digits at most.
        Case{"time_str_to_time_mysql_seven_digits", "SELECT TIME_STR_TO_TIME('2020-01-01 10:00:00.1234567')",
             D::Generic, D::MySQL, L::Raise, "SELECT CAST('2020-01-01 10:00:00.1234567' AS DATETIME(6))"},
        Case{"time_str_to_time_mysql_bare_dot", "SELECT TIME_STR_TO_TIME('2020-01-01 10:00:00.')", D::Generic,
             D::MySQL, L::Raise, "SELECT CAST('2020-01-01 10:00:00.' AS DATETIME)"},
        Case{"time_str_to_time_trino_precision", "SELECT TIME_STR_TO_TIME('2020-01-01 10:00:00.123', 'UTC')",
             D::Generic, D::Trino, L::Raise, "SELECT CAST('2020-01-01 10:00:00.123' AS TIMESTAMP(3) WITH TIME ZONE)"},
        Case{"time_str_to_time_presto_no_precision", "SELECT TIME_STR_TO_TIME('2020-01-01 10:00:00.123')",
             D::Generic, D::Presto, L::Raise, "SELECT CAST('2020-01-01 10:00:00.123' AS TIMESTAMP)"},
        Case{"time_str_to_time_tsql_utc", "SELECT TIME_STR_TO_TIME(x, 'UTC')", D::Generic, D::TSQL, L::Raise,
             "SELECT CAST(x AS DATETIMEOFFSET) AT TIME ZONE 'UTC'"},
        // The wall-clock time read in the zone asked for, not at UTC.
        Case{"time_str_to_time_tsql_zone", "SELECT TIME_STR_TO_TIME(x, 'Central European Standard Time')",
             D::Generic, D::TSQL, L::Raise,
             "SELECT CAST(x AS DATETIME2) AT TIME ZONE 'Central European Standard Time'"},
        Case{"time_str_to_time_clickhouse_offset_cut",
             "SELECT TIME_STR_TO_TIME('2020-01-01 10:00:00+05:00', 'Asia/Kolkata')", D::Generic, D::ClickHouse,
             L::Raise, "SELECT CAST('2020-01-01 10:00:00' AS DateTime64(6, 'Asia/Kolkata'))"},
        Case{"time_str_to_time_clickhouse_date_dash_kept", "SELECT TIME_STR_TO_TIME('2020-01-01', 'UTC')",
             D::Generic, D::ClickHouse, L::Raise, "SELECT CAST('2020-01-01' AS DateTime64(6, 'UTC'))"},
        // The zone text is quoted inside the type name, never written as code.
        Case{"time_str_to_time_clickhouse_zone_escaped", "SELECT TIME_STR_TO_TIME(x, 'a'') OR (''1')",
             D::Generic, D::ClickHouse, L::Raise, "SELECT CAST(x AS DateTime64(6, 'a'') OR (''1'))"},
        Case{"time_str_to_time_zone_column_refused", "SELECT TIME_STR_TO_TIME(x, z)", D::Generic, D::PostgreSQL,
             L::Raise,
             "Unsupported: TIME_STR_TO_TIME with a time zone that is not a string literal is not supported in "
             "postgresql"}));

INSTANTIATE_TEST_SUITE_P(
    MonthsAndAddition, Temporal,
    ::testing::Values(
        Case{"months_between_duckdb_month_ends", "SELECT MONTHS_BETWEEN('2020-03-31', '2020-02-29')",
             D::Snowflake, D::DuckDB, L::Raise,
             "SELECT DATE_DIFF('MONTH', CAST('2020-02-29' AS DATE), CAST('2020-03-31' AS DATE)) + CASE WHEN "
             "DAY(CAST('2020-03-31' AS DATE)) = DAY(LAST_DAY(CAST('2020-03-31' AS DATE))) AND DAY(CAST('2020-02-29' "
             "AS DATE)) = DAY(LAST_DAY(CAST('2020-02-29' AS DATE))) THEN 0 ELSE (DAY(CAST('2020-03-31' AS DATE)) - "
             "DAY(CAST('2020-02-29' AS DATE))) / 31.0 END"},
        Case{"add_months_fraction_duckdb", "SELECT ADD_MONTHS(d, 1.5)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT CASE WHEN d = LAST_DAY(d) THEN LAST_DAY(d + TO_MONTHS(CAST(ROUND(1.5) AS INT))) ELSE d + "
             "TO_MONTHS(CAST(ROUND(1.5) AS INT)) END"},
        Case{"add_months_cast_back_duckdb", "SELECT ADD_MONTHS(CAST(x AS DATE), -1)", D::Snowflake, D::DuckDB,
             L::Raise,
             "SELECT CAST(CASE WHEN CAST(x AS DATE) = LAST_DAY(CAST(x AS DATE)) THEN LAST_DAY(CAST(x AS DATE) + "
             "INTERVAL (-1) MONTH) ELSE CAST(x AS DATE) + INTERVAL (-1) MONTH END AS DATE)"},
        Case{"add_months_snowflake_kept", "SELECT ADD_MONTHS(d, 1)", D::Snowflake, D::Snowflake, L::Raise,
             "SELECT ADD_MONTHS(d, 1)"},
        Case{"add_months_snowflake_from_spark", "SELECT ADD_MONTHS(d, 1)", D::Spark, D::Snowflake, L::Raise,
             "SELECT DATEADD(MONTH, 1, d)"},
        Case{"add_months_bigquery_string", "SELECT ADD_MONTHS('2020-01-31', 1)", D::Spark, D::BigQuery, L::Raise,
             "SELECT DATE_ADD(CAST('2020-01-31' AS DATETIME), INTERVAL 1 MONTH)"},
        Case{"ts_or_ds_add_trino", "SELECT TS_OR_DS_ADD(x, 2, 'week')", D::Generic, D::Trino, L::Raise,
             "SELECT DATE_ADD('WEEK', 2, CAST(CAST(x AS TIMESTAMP) AS DATE))"},
        Case{"ts_or_ds_add_duckdb", "SELECT TS_OR_DS_ADD(x, n, 'month')", D::Generic, D::DuckDB, L::Raise,
             "SELECT CAST(x AS DATE) + INTERVAL (n) MONTH"},
        // Spark's DATE_ADD counts days: the unit is carried, never dropped.
        Case{"ts_or_ds_add_spark_week", "SELECT TS_OR_DS_ADD(x, 2, 'week')", D::Generic, D::Spark, L::Raise,
             "SELECT DATE_ADD(x, 14)"},
        Case{"ts_or_ds_add_spark_column_weeks", "SELECT TS_OR_DS_ADD(x, n + 1, 'week')", D::Generic, D::Spark,
             L::Raise, "SELECT DATE_ADD(x, (n + 1) * 7)"},
        Case{"ts_or_ds_add_spark_year", "SELECT TS_OR_DS_ADD(x, 2, 'year')", D::Generic, D::Spark, L::Raise,
             "SELECT ADD_MONTHS(x, 24)"},
        Case{"ts_or_ds_add_spark_hour_refused", "SELECT TS_OR_DS_ADD(x, 2, 'hour')", D::Generic, D::Spark,
             L::Raise, "Unsupported: TS_OR_DS_ADD with a unit smaller than a day is not supported in spark"},
        Case{"ts_or_ds_add_spark_hour_kept", "SELECT TS_OR_DS_ADD(x, 2, 'hour')", D::Generic, D::Spark, L::Ignore,
             "SELECT TS_OR_DS_ADD(x, 2, 'hour')"}));

INSTANTIATE_TEST_SUITE_P(
    ParsingAndIso8601, Temporal,
    ::testing::Values(
        Case{"str_to_date_standard_duckdb", "SELECT STR_TO_DATE(x, '%Y-%m-%d')", D::Generic, D::DuckDB, L::Raise,
             "SELECT CAST(x AS DATE)"},
        Case{"str_to_date_other_duckdb", "SELECT STR_TO_DATE(x, '%d/%m/%Y')", D::Generic, D::DuckDB, L::Raise,
             "SELECT CAST(STRPTIME(x, '%d/%m/%Y') AS DATE)"},
        Case{"str_to_date_spark_tokens", "SELECT STR_TO_DATE(x, '%d/%m/%Y')", D::Generic, D::Spark, L::Raise,
             "SELECT TO_DATE(x, 'dd/MM/yyyy')"},
        Case{"str_to_date_drill_quoted_t", "SELECT STR_TO_DATE(x, '%Y-%m-%dT%H:%M:%S')", D::Generic, D::Drill,
             L::Raise, "SELECT TO_DATE(x, 'yyyy-MM-dd''T''HH:mm:ss')"},
        Case{"str_to_date_mysql_codes", "SELECT STR_TO_DATE(x, '%-d/%-m/%Y %H:%M:%S')", D::Generic, D::MySQL,
             L::Raise, "SELECT STR_TO_DATE(x, '%e/%c/%Y %T')"},
        Case{"str_to_date_trino_standard", "SELECT STR_TO_DATE(x, '%Y-%m-%d')", D::Generic, D::Trino, L::Raise,
             "SELECT CAST(DATE_PARSE(x, '%Y-%m-%d') AS DATE)"},
        Case{"iso8601_millis", "SELECT TO_ISO8601(CAST(x AS TIMESTAMP(3)))", D::Trino, D::DuckDB, L::Raise,
             "SELECT STRFTIME(CAST(x AS TIMESTAMP(3)), '%Y-%m-%dT%H:%M:%S.%g')"},
        Case{"iso8601_cast_without_precision", "SELECT TO_ISO8601(CAST(x AS TIMESTAMP))", D::Trino, D::DuckDB,
             L::Raise, "SELECT STRFTIME(CAST(x AS TIMESTAMP(3)), '%Y-%m-%dT%H:%M:%S.%g')"},
        Case{"iso8601_date", "SELECT TO_ISO8601(CAST(x AS DATE))", D::Trino, D::DuckDB, L::Raise,
             "SELECT STRFTIME(CAST(x AS DATE), '%Y-%m-%d')"},
        Case{"iso8601_two_arguments", "SELECT TO_ISO8601(a, b)", D::Trino, D::DuckDB, L::Raise,
             "Unsupported: TO_ISO8601: expected one date or timestamp argument is not supported in duckdb"},
        // Refused whatever the level: the text would have other digits.
        Case{"iso8601_untyped_written_when_ignored", "SELECT TO_ISO8601(x)", D::Trino, D::DuckDB, L::Ignore,
             "SELECT TO_ISO8601(x)"},
        Case{"iso8601_untyped_refused", "SELECT TO_ISO8601(x)", D::Trino, D::DuckDB, L::Raise,
             "Unsupported: TO_ISO8601: unresolved argument type or timestamp precision is not supported in duckdb"},
        Case{"iso8601_nanos_zoned", "SELECT TO_ISO8601(CAST(x AS TIMESTAMP(9) WITH TIME ZONE))", D::Trino,
             D::DuckDB, L::Raise,
             "Unsupported: TO_ISO8601: timestamp precision exceeds DuckDB's representation is not supported in "
             "duckdb"},
        Case{"iso8601_presto_millis_refused", "SELECT TO_ISO8601(CAST(x AS TIMESTAMP(3)))", D::Presto, D::DuckDB,
             L::Raise,
             "Unsupported: TO_ISO8601: exact source precision and time zone cannot be preserved is not supported "
             "in duckdb"},
        Case{"iso8601_presto_millis_nanos_format", "SELECT TO_ISO8601(CAST(x AS TIMESTAMP(3)))", D::Presto,
             D::DuckDB, L::Ignore, "SELECT STRFTIME(CAST(x AS TIMESTAMP(3)), '%Y-%m-%dT%H:%M:%S.%n')"},
        Case{"iso8601_zoned_utc", "SELECT TO_ISO8601(CAST(x AS TIMESTAMP(6) WITH TIME ZONE))", D::Trino,
             D::DuckDB, L::Ignore,
             "SELECT STRFTIME(CAST(CAST(x AS TIMESTAMPTZ) AT TIME ZONE 'UTC' AS TIMESTAMP(6)), "
             "'%Y-%m-%dT%H:%M:%S.%n') || 'Z'"},
        // A literal keeps the digits it was written with: two digits have
        // no DuckDB format, three and none do.
        Case{"iso8601_literal_two_digits_refused", "SELECT TO_ISO8601(TIMESTAMP '2020-01-01 10:00:00.12')",
             D::Trino, D::DuckDB, L::Raise,
             "Unsupported: TO_ISO8601: exact source precision and time zone cannot be preserved is not supported "
             "in duckdb"},
        Case{"iso8601_literal_millis", "SELECT TO_ISO8601(TIMESTAMP '2020-01-01 10:00:00.123')", D::Trino,
             D::DuckDB, L::Raise,
             "SELECT STRFTIME(CAST('2020-01-01 10:00:00.123' AS TIMESTAMP(3)), '%Y-%m-%dT%H:%M:%S.%g')"},
        Case{"iso8601_literal_micros", "SELECT TO_ISO8601(TIMESTAMP '2020-01-01 10:00:00.123456')", D::Trino,
             D::DuckDB, L::Raise,
             "SELECT STRFTIME(CAST('2020-01-01 10:00:00.123456' AS TIMESTAMP(6)), '%Y-%m-%dT%H:%M:%S.%f')"},
        Case{"iso8601_literal_seconds", "SELECT TO_ISO8601(TIMESTAMP '2020-01-01 10:00:00')", D::Trino,
             D::DuckDB, L::Raise, "SELECT STRFTIME(CAST('2020-01-01 10:00:00' AS TIMESTAMP(0)), '%Y-%m-%dT%H:%M:%S')"},
        Case{"iso8601_literal_unreadable", "SELECT TO_ISO8601(TIMESTAMP 'yesterday')", D::Trino, D::DuckDB,
             L::Raise, "Unsupported: TO_ISO8601: expected a date or timestamp type is not supported in duckdb"},
        // The offset is written against the time, as DuckDB reads it.
        Case{"iso8601_zone_offset_joined", "SELECT TO_ISO8601(CAST('2024-01-02 03:04:05 +02:00' AS TIMESTAMP(3) WITH TIME ZONE))",
             D::Trino, D::DuckDB, L::Ignore,
             "SELECT STRFTIME(CAST(CAST('2024-01-02 03:04:05+02:00' AS TIMESTAMPTZ) AT TIME ZONE 'UTC' AS "
             "TIMESTAMP(3)), '%Y-%m-%dT%H:%M:%S.%n') || 'Z'"},
        Case{"iso8601_reducing_cast_refused",
             "SELECT TO_ISO8601(CAST(CAST(x AS TIMESTAMP(6)) AS TIMESTAMP(3)))", D::Trino, D::DuckDB, L::Raise,
             "Unsupported: TO_ISO8601: precision-reducing CAST requires a verified source rounding conversion is "
             "not supported in duckdb"}));
// clang-format on

// ------------------------------------------------------------ builders

std::string sql_of(const Expression& e, D dialect) {
  auto text = generate_sql(dialect_of_type(dialect), e);
  return text.ok() ? *text : text.error().to_string();
}

TEST(TemporalBuilders, CountTextBecomesAnIntervalOfTheTarget) {
  struct Row {
    const char* text;
    D target;
    const char* expected;
  };
  const Row rows[] = {
      {"3 hours", D::DuckDB, "INTERVAL '3 HOURS'"},
      {"3 hours", D::Spark, "INTERVAL '3' HOUR"},
      {"1 days", D::PostgreSQL, "INTERVAL '1 DAYS'"},
      {"1 day", D::PostgreSQL, "INTERVAL '1 DAY'"},
      {" 2 day ", D::Redshift, "INTERVAL '2 DAYS'"},
      {"1 days", D::MySQL, "INTERVAL '1' DAY"},
      // Not a whole count with a unit from seconds to years: unchanged.
      {"1.5 day", D::DuckDB, "'1.5 day'"},
      {"day", D::DuckDB, "'day'"},
      {"3 fortnights", D::DuckDB, "'3 fortnights'"},
  };
  for (const Row& r : rows) {
    Expression e = interval_from_count_text(r.target, make_string_literal(r.text));
    EXPECT_EQ(sql_of(e, r.target), r.expected) << r.text << " for " << dialect_name(r.target);
  }
  Expression column = interval_from_count_text(D::DuckDB, make_column("step"));
  EXPECT_EQ(sql_of(column, D::DuckDB), "step");
}

TEST(TemporalBuilders, CurrentTimestampBoundIsCastOnlyWhereNeeded) {
  auto now = [] { return Expression::make<Kind::CurrentTimestamp>(); };
  EXPECT_EQ(sql_of(cast_current_timestamp_for_dialect(D::Spark, now()), D::Spark),
            "CAST(CURRENT_TIMESTAMP() AS TIMESTAMP)");
  EXPECT_EQ(sql_of(cast_current_timestamp_for_dialect(D::DuckDB, now()), D::DuckDB), "CURRENT_TIMESTAMP");
  EXPECT_EQ(sql_of(cast_current_timestamp_for_dialect(D::Trino, make_column("t")), D::Trino), "t");
}

TEST(TemporalBuilders, EmptinessTestCopiesTheArrayAndExtras) {
  NormalizationContext c;
  std::vector<Expression> extras;
  extras.push_back(make_number_literal(std::int64_t{1}));
  const Expression a = make_column("arr");
  auto test = array_any_emptiness_test(a, "ARRAY_LENGTH", extras, make_column("filtered"), c);
  ASSERT_TRUE(test.ok());
  EXPECT_EQ(sql_of(*test, D::PostgreSQL), "(ARRAY_LENGTH(arr, 1) = 0 OR ARRAY_LENGTH(filtered, 1) <> 0)");
  EXPECT_EQ(sql_of(a, D::PostgreSQL), "arr");
}

}  // namespace
}  // namespace tarnwick
