// Date arithmetic, date differences, format patterns and T-SQL CONVERT
// written for another dialect through transpile: units, signs, amounts and
// patterns keep the source's meaning, or the call is refused under raise
// where the target cannot say it.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "entries/transpile.h"
#include "normalization/scalar_dates.h"

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;
using scalar::convert_format;
using scalar::FormatStyle;

std::string written(std::string_view sql, D read, D write, L level) {
  return dialect_cases::transpiled(sql, read, write, level);
}

struct Case {
  const char* name;
  const char* sql;
  D read;
  D write;
  L level;
  const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DateCalls : public ::testing::TestWithParam<Case> {};

TEST_P(DateCalls, KeepTheSourceMeaning) {
  const Case& c = GetParam();
  EXPECT_EQ(written(c.sql, c.read, c.write, c.level), c.expected) << c.sql;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, DateCalls,
    ::testing::Values(
        Case{"dateadd_literal_postgres", "SELECT DATEADD(yy, 1, '2024-01-31')", D::TSQL, D::PostgreSQL, L::Raise,
             "SELECT CAST('2024-01-31' AS TIMESTAMP) + INTERVAL '1 YEAR'"},
        // A column amount multiplies a one-unit interval instead of becoming 1.
        Case{"dateadd_column_amount_postgres", "SELECT DATEADD(yy, c, d)", D::TSQL, D::PostgreSQL, L::Raise,
             "SELECT d + INTERVAL '1 YEAR' * c"},
        Case{"dateadd_sum_amount_postgres", "SELECT DATEADD(day, c + 1, d)", D::TSQL, D::PostgreSQL, L::Raise,
             "SELECT d + INTERVAL '1 DAY' * (c + 1)"},
        Case{"dateadd_quarter_spark", "SELECT DATEADD(q, c, d)", D::TSQL, D::Spark, L::Raise,
             "SELECT ADD_MONTHS(d, c * 3)"},
        Case{"dateadd_quarter_literal_spark", "SELECT DATEADD(q, 2, d)", D::TSQL, D::Spark, L::Raise,
             "SELECT ADD_MONTHS(d, 6)"},
        Case{"dateadd_nanosecond_duckdb", "SELECT DATEADD(NANOSECOND, n, d)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT MAKE_TIMESTAMP_NS(EPOCH_NS(CAST(d AS TIMESTAMP_NS)) + n)"},
        Case{"dateadd_week_hive", "SELECT DATEADD(wk, 2, d)", D::TSQL, D::Hive, L::Raise, "SELECT DATE_ADD(d, 14)"},
        // Hive has no way to add hours: refused, or kept as written.
        Case{"dateadd_hour_hive_refused", "SELECT DATEADD(hh, 1, d)", D::TSQL, D::Hive, L::Raise,
             "Unsupported: DATEADD with the unit HOUR is not supported in hive"},
        Case{"dateadd_hour_hive_kept", "SELECT DATEADD(hh, 1, d)", D::TSQL, D::Hive, L::Warn,
             "SELECT DATEADD(hh, 1, d)"},
        Case{"dateadd_unknown_unit_mysql", "SELECT DATEADD(fortnight, 1, d)", D::TSQL, D::MySQL, L::Raise,
             "Unsupported: DATEADD with the unit FORTNIGHT is not supported in mysql"},
        Case{"dateadd_amount_beyond_64_bits", "SELECT DATEADD(yy, 900000000000000000, d)", D::TSQL, D::Spark,
             L::Raise, "Unsupported: DATEADD with an amount beyond 64 bits is not supported in spark"},
        // A unit text that is not one word is never written as a bare keyword.
        Case{"dateadd_quoted_unit_refused", "SELECT DATEADD('x) OR (1', 1, d)", D::Generic, D::PostgreSQL, L::Raise,
             "Unsupported: DATEADD with this unit is not supported in postgresql"},
        Case{"date_sub_trino", "SELECT DATE_SUB('2024-03-01', 3)", D::Spark, D::Trino, L::Raise,
             "SELECT DATE_ADD('DAY', 3 * -1, CAST(CAST('2024-03-01' AS TIMESTAMP) AS DATE))"},
        Case{"date_add_interval_column_postgres", "SELECT DATE_ADD(d, INTERVAL n MONTH)", D::MySQL, D::PostgreSQL,
             L::Raise, "SELECT d + INTERVAL '1 MONTH' * n"},
        Case{"date_add_interval_literal_postgres", "SELECT DATE_ADD(d, INTERVAL 3 MONTH)", D::MySQL,
             D::PostgreSQL, L::Raise, "SELECT d + INTERVAL '3 MONTH'"},
        Case{"date_add_days_duckdb", "SELECT DATE_ADD('2024-01-31', n + 1)", D::Spark, D::DuckDB, L::Raise,
             "SELECT CAST(CAST('2024-01-31' AS DATE) + INTERVAL (n + 1) DAY AS DATE)"},
        Case{"eomonth_postgres", "SELECT EOMONTH(d, 2)", D::TSQL, D::PostgreSQL, L::Raise,
             "SELECT CAST(DATE_TRUNC('MONTH', CAST(d AS DATE) + INTERVAL '2 MONTH') + INTERVAL '1 MONTH' - "
             "INTERVAL '1 DAY' AS DATE)"},
        Case{"datetrunc_clickhouse", "SELECT DATETRUNC(month, x)", D::TSQL, D::ClickHouse, L::Raise,
             "SELECT dateTrunc('MONTH', x)"},
        Case{"datepart_abbreviation_tsql", "SELECT DATEPART(mi, d)", D::Snowflake, D::TSQL, L::Raise,
             "SELECT DATEPART(MINUTE, d)"},
        Case{"datename_weekday_databricks", "SELECT DATENAME(dw, x)", D::TSQL, D::Databricks, L::Raise,
             "SELECT DATE_FORMAT(CAST(x AS TIMESTAMP), 'EEEE')"},
        Case{"interval_unit_into_text", "SELECT INTERVAL '5' DAY", D::Generic, D::PostgreSQL, L::Raise,
             "SELECT INTERVAL '5 DAY'"}));

INSTANTIATE_TEST_SUITE_P(
    Differences, DateCalls,
    ::testing::Values(
        Case{"datediff_bigquery_casts", "SELECT DATEDIFF(day, a, b)", D::TSQL, D::BigQuery, L::Raise,
             "SELECT DATE_DIFF(CAST(b AS DATETIME), CAST(a AS DATETIME), DAY)"},
        Case{"datediff_sqlite_hours", "SELECT DATEDIFF(a, b, 'hour')", D::SQLite, D::SQLite, L::Raise,
             "SELECT CAST((JULIANDAY(a) - JULIANDAY(b)) * 24.0 AS INTEGER)"},
        // Weeks are seven days, not one.
        Case{"datediff_sqlite_weeks", "SELECT DATEDIFF(a, b, 'week')", D::SQLite, D::SQLite, L::Raise,
             "SELECT CAST((JULIANDAY(a) - JULIANDAY(b)) / 7.0 AS INTEGER)"},
        Case{"datediff_sqlite_quarter_refused", "SELECT DATEDIFF(a, b, 'quarter')", D::SQLite, D::SQLite, L::Raise,
             "Unsupported: DATEDIFF with the unit QUARTER is not supported in sqlite"},
        Case{"datediff_days_sqlite", "SELECT DATEDIFF(a, '2024-01-01')", D::MySQL, D::SQLite, L::Raise,
             "SELECT CAST(JULIANDAY(DATE(a)) - JULIANDAY(DATE('2024-01-01')) AS INTEGER)"},
        Case{"datediff_day_unit_postgres", "SELECT DATEDIFF('day', a, b)", D::DuckDB, D::PostgreSQL, L::Raise,
             "SELECT (CAST(b AS DATE) - CAST(a AS DATE))"},
        Case{"datediff_month_hive", "SELECT DATEDIFF(month, a, b)", D::TSQL, D::Hive, L::Raise,
             "SELECT CAST(MONTHS_BETWEEN(b, a) AS INT)"},
        // Hive's DATEDIFF counts days only: an hour difference is refused.
        Case{"datediff_hour_hive_refused", "SELECT DATEDIFF(hour, a, b)", D::TSQL, D::Hive, L::Raise,
             "Unsupported: DATEDIFF with the unit HOUR is not supported in hive"},
        Case{"datediff_hour_hive_kept", "SELECT DATEDIFF(hour, a, b)", D::TSQL, D::Hive, L::Ignore,
             "SELECT DATEDIFF(hour, a, b)"},
        Case{"datediff_two_args_redshift", "SELECT DATEDIFF(a, b)", D::Hive, D::Redshift, L::Raise,
             "SELECT DATEDIFF(DAY, b, a)"},
        Case{"datediff_two_args_postgres", "SELECT DATEDIFF(a, b)", D::Hive, D::PostgreSQL, L::Raise,
             "SELECT (CAST(a AS DATE) - CAST(b AS DATE))"},
        Case{"date_diff_duckdb", "SELECT DATE_DIFF('day', a, b)", D::Trino, D::DuckDB, L::Raise,
             "SELECT DATE_DIFF('DAY', a, b)"},
        Case{"months_between_snowflake", "SELECT MONTHS_BETWEEN(a, b)", D::Spark, D::Snowflake, L::Raise,
             "SELECT DATEDIFF(MONTH, b, a)"},
        Case{"months_between_month_ends_duckdb", "SELECT MONTHS_BETWEEN('2024-03-31', '2024-02-29')", D::MySQL,
             D::DuckDB, L::Raise,
             "SELECT DATE_DIFF('MONTH', CAST('2024-02-29' AS DATE), CAST('2024-03-31' AS DATE)) + CASE WHEN "
             "DAY(CAST('2024-03-31' AS DATE)) = DAY(LAST_DAY(CAST('2024-03-31' AS DATE))) AND "
             "DAY(CAST('2024-02-29' AS DATE)) = DAY(LAST_DAY(CAST('2024-02-29' AS DATE))) THEN 0 ELSE "
             "(DAY(CAST('2024-03-31' AS DATE)) - DAY(CAST('2024-02-29' AS DATE))) / 31.0 END"},
        // Year 0 is a common year for TO_DAYS and a leap year elsewhere.
        Case{"to_days_mysql", "SELECT TO_DAYS(d)", D::MySQL, D::MySQL, L::Raise,
             "SELECT (DATEDIFF(d, '0000-01-01') + 1)"},
        Case{"to_days_duckdb", "SELECT TO_DAYS(d)", D::MySQL, D::DuckDB, L::Raise,
             "SELECT (DATE_DIFF('DAY', CAST('0001-01-01' AS DATE), CAST(d AS DATE)) + 366)"},
        Case{"to_days_postgres", "SELECT TO_DAYS(d)", D::MySQL, D::PostgreSQL, L::Raise,
             "SELECT (CAST(d AS DATE) - CAST('0001-01-01' AS DATE) + 366)"}));

INSTANTIATE_TEST_SUITE_P(
    Formats, DateCalls,
    ::testing::Values(
        Case{"str_to_date_trino", "SELECT STR_TO_DATE(s, '%Y-%m-%d')", D::MySQL, D::Trino, L::Raise,
             "SELECT CAST(DATE_PARSE(s, '%Y-%m-%d') AS DATE)"},
        Case{"str_to_date_time_trino", "SELECT STR_TO_DATE(s, '%Y-%m-%d %T')", D::MySQL, D::Trino, L::Raise,
             "SELECT DATE_PARSE(s, '%Y-%m-%d %T')"},
        // MySQL's %i is minutes: the template says MI, not %i.
        Case{"str_to_date_postgres_minutes", "SELECT STR_TO_DATE(s, '%d/%m/%Y %H:%i')", D::MySQL, D::PostgreSQL,
             L::Raise, "SELECT CAST(TO_DATE(s, 'DD/MM/YYYY HH24:MI') AS TIMESTAMP)"},
        Case{"str_to_date_unknown_token_refused", "SELECT STR_TO_DATE(s, '%Y %U')", D::MySQL, D::PostgreSQL,
             L::Raise, "Unsupported: STR_TO_DATE with the format '%Y %U' is not supported in postgresql"},
        Case{"str_to_date_column_format_refused", "SELECT STR_TO_DATE(s, f)", D::MySQL, D::PostgreSQL, L::Raise,
             "Unsupported: STR_TO_DATE with a non-literal format is not supported in postgresql"},
        // A column format is not replaced by a constant one.
        Case{"str_to_time_column_format_refused", "SELECT STR_TO_TIME(s, c)", D::MySQL, D::DuckDB, L::Raise,
             "Unsupported: STR_TO_TIME with a non-literal format is not supported in duckdb"},
        Case{"str_to_time_column_format_kept", "SELECT STR_TO_TIME(s, c)", D::MySQL, D::DuckDB, L::Warn,
             "SELECT STR_TO_TIME(s, c)"},
        Case{"to_date_iso_snowflake", "SELECT TO_DATE(s, 'yyyy-MM-dd')", D::Spark, D::Snowflake, L::Raise,
             "SELECT TRY_TO_DATE(s, 'yyyy-mm-DD')"},
        Case{"to_date_iso_duckdb", "SELECT TO_DATE(s, 'yyyy-MM-dd')", D::Spark, D::DuckDB, L::Raise,
             "SELECT TRY_CAST(s AS DATE)"},
        Case{"to_date_minutes_trino", "SELECT TO_DATE(s, 'yyyy-MM-dd HH:mm')", D::Spark, D::Trino, L::Raise,
             "SELECT CAST(DATE_PARSE(s, '%Y-%m-%d %H:%i') AS DATE)"},
        // Snowflake reads "mm" as months (its letters ignore case): minutes are mi.
        Case{"to_date_minutes_snowflake", "SELECT TO_DATE(s, 'dd.MM.yyyy HH:mm')", D::Spark, D::Snowflake, L::Raise,
             "SELECT TRY_TO_DATE(s, 'DD.mm.yyyy hh24:mi')"},
        Case{"to_date_bigquery_format", "SELECT TO_DATE(s, 'dd.MM.yyyy')", D::Spark, D::BigQuery, L::Raise,
             "SELECT CAST(SAFE_CAST(s AS TIMESTAMP FORMAT 'DD.MM.YYYY') AS DATE)"},
        // A month name stays a month name; quoted text is not translated.
        Case{"date_format_month_name_duckdb", "SELECT DATE_FORMAT(d, 'MMMM yyyy')", D::Spark, D::DuckDB, L::Raise,
             "SELECT STRFTIME(d, '%B %Y')"},
        Case{"date_format_quoted_text_postgres", "SELECT DATE_FORMAT(d, 'yyyy-MM-dd''T''HH:mm')", D::Spark,
             D::PostgreSQL, L::Raise, "SELECT TO_CHAR(d, 'YYYY-MM-DD\"T\"HH24:MI')"},
        Case{"date_format_mysql_codes_postgres", "SELECT DATE_FORMAT(d, '%Y/%m/%d %H:%i:%s')", D::MySQL,
             D::PostgreSQL, L::Raise, "SELECT TO_CHAR(d, 'YYYY/MM/DD HH24:MI:SS')"},
        Case{"strftime_template", "SELECT STRFTIME(d, '%Y-%m-%d %H:%M')", D::DuckDB, D::PostgreSQL, L::Raise,
             "SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI')"},
        Case{"strptime_trino", "SELECT STRPTIME(s, '%d/%m/%Y %H:%M')", D::DuckDB, D::Trino, L::Raise,
             "SELECT DATE_PARSE(s, '%d/%m/%Y %H:%i')"},
        // Parsing reads unpadded letters: 'd/M/yyyy' takes 5/1/2024 and 05/01/2024.
        Case{"strptime_spark_unpadded", "SELECT STRPTIME(s, '%d/%m/%Y')", D::DuckDB, D::Spark, L::Raise,
             "SELECT TO_TIMESTAMP(s, 'd/M/yyyy')"},
        Case{"from_unixtime_redshift", "SELECT FROM_UNIXTIME(n)", D::MySQL, D::Redshift, L::Raise,
             "SELECT (TIMESTAMP 'epoch' + n * INTERVAL '1 SECOND')"},
        Case{"to_timestamp_seconds_bigquery", "SELECT TO_TIMESTAMP(n)", D::DuckDB, D::BigQuery, L::Raise,
             "SELECT TIMESTAMP_SECONDS(n)"}));

INSTANTIATE_TEST_SUITE_P(
    Convert, DateCalls,
    ::testing::Values(
        Case{"convert_style_mysql", "SELECT CONVERT(VARCHAR, d, 120)", D::TSQL, D::MySQL, L::Raise,
             "SELECT CAST(DATE_FORMAT(d, '%Y-%m-%d %T') AS CHAR(30))"},
        Case{"convert_style_duckdb_parse", "SELECT CONVERT(DATE, s, 103)", D::TSQL, D::DuckDB, L::Raise,
             "SELECT STRPTIME(s, '%d/%m/%Y')"},
        Case{"convert_style_spark_date", "SELECT CONVERT(DATE, s, 103)", D::TSQL, D::Spark, L::Raise,
             "SELECT TO_DATE(s, 'd/M/yyyy')"},
        Case{"try_convert_style_without_pattern", "SELECT TRY_CONVERT(VARCHAR, d, 23)", D::TSQL, D::MySQL,
             L::Raise, "SELECT CAST(d AS CHAR(30))"},
        Case{"try_convert_int_signed", "SELECT TRY_CONVERT(INT, x)", D::TSQL, D::MySQL, L::Raise,
             "SELECT CAST(x AS SIGNED)"},
        Case{"convert_unknown_style_cast", "SELECT CONVERT(DATETIME, s, 999)", D::TSQL, D::PostgreSQL, L::Raise,
             "SELECT CAST(s AS TIMESTAMP)"},
        Case{"convert_int_for_tsql", "SELECT CONVERT(int, x)", D::TSQL, D::TSQL, L::Raise,
             "SELECT CONVERT(INTEGER, x)"},
        Case{"convert_nvarchar_max_text", "SELECT CONVERT(NVARCHAR(MAX), x)", D::TSQL, D::PostgreSQL, L::Raise,
             "SELECT CAST(x AS TEXT)"},
        // CONVERT(value, type) of other dialects is not the T-SQL call.
        Case{"convert_value_first_kept", "SELECT CONVERT(x, CHAR)", D::MySQL, D::PostgreSQL, L::Raise,
             "SELECT CAST(x AS TEXT)"}));
// clang-format on

TEST(DateFormats, TranslateWholeTokensAndKeepLiteralText) {
  struct Row {
    const char* text;
    FormatStyle from;
    FormatStyle to;
    const char* expected;
    bool exact;
  };
  const Row rows[] = {
      {"yyyy-MM-dd HH:mm:ss", FormatStyle::Java, FormatStyle::Strftime, "%Y-%m-%d %H:%M:%S", true},
      {"yyyy年MM月", FormatStyle::Java, FormatStyle::Strftime, "%Y年%m月", true},
      {"MMMM d, yyyy", FormatStyle::Java, FormatStyle::MySQL, "%M %e, %Y", true},
      {"yyyy-MM-dd'T'HH:mm", FormatStyle::Java, FormatStyle::Strftime, "%Y-%m-%dT%H:%M", true},
      {"'at' HH 'o''clock'", FormatStyle::Java, FormatStyle::Template, "\"at\" HH24 \"o\"'\"clock\"", true},
      {"100% %Y", FormatStyle::Strftime, FormatStyle::Java, "100% yyyy", false},
      {"%d %B at %H:%M", FormatStyle::Strftime, FormatStyle::Java, "dd MMMM 'at' HH:mm", true},
      {"%F %T", FormatStyle::Strftime, FormatStyle::MySQL, "%Y-%m-%d %H:%i:%S", true},
      {"%Y-%m-%d %H:%i:%s", FormatStyle::MySQL, FormatStyle::Strftime, "%Y-%m-%d %H:%M:%S", true},
      {"%M %Y", FormatStyle::MySQL, FormatStyle::Template, "FMMonth YYYY", true},
      {"%% %Y", FormatStyle::MySQL, FormatStyle::Strftime, "%% %Y", true},
      {"yyyy QQQ", FormatStyle::Java, FormatStyle::Strftime, "%Y QQQ", false},
      {"%-d/%-m", FormatStyle::Strftime, FormatStyle::Template, "FMDD/FMMM", true},
  };
  for (const Row& r : rows) {
    const auto out = convert_format(r.text, r.from, r.to);
    EXPECT_EQ(out.text, r.expected) << r.text;
    EXPECT_EQ(out.exact, r.exact) << r.text;
  }
}

}  // namespace
}  // namespace tarnwick
