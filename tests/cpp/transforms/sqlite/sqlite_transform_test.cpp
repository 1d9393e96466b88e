// The SQLite target: JULIANDAY date differences with the unit read from
// either end, STRFTIME truncation and parts, GLOB and LIKE operators,
// CONCAT as ||, TRIM sides, scalar MIN / MAX, conditional counts, PRAGMA
// assignments and the "public" schema; TRUNC with digits is refused. The
// functions SQLite lacks through substr, printf, zeroblob repetition and
// date modifiers; MySQL's date calls; ordered string aggregation as a
// window over the whole frame; statistical and regular-expression calls
// reported.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// The fixture holds no state; its cases come from several instantiations that share the one test
// body below. Each case carries its SQL, the dialect to read it in, the dialect to write and the
// expected text. GoogleTest builds names such as Calls/SqliteTransform.WritesTheExpectedSql/glob,
// so a case name has to be unique only within its own instantiation, and a single group can be run
// by filtering on its prefix.
class SqliteTransform : public ::testing::TestWithParam<WriteCase> {};

// A refused conversion is an expected result like any other: its "Unsupported: ..." message is
// compared in place of SQL. One refused call replaces the text of the whole statement, as where
// JSON_REMOVE(s, 2) and JSON_VALUE(s, 2) together yield a single message. The three-part table
// name differs: its report stands as a comment inside SQL that is still written.
TEST_P(SqliteTransform, WritesTheExpectedSql) {
  // The comparison is exact, so spacing, parentheses and letter case all count; f(s), for example,
  // is expected as F(s). The source dialect decides the result as much as the SQL does: 7 / 2
  // gains a cast to REAL when read as DuckDB and stays unchanged when read as PostgreSQL.
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// DuckDB's 7 / 2 is 3.5 but SQLite's is 3, hence the cast; generic input skips it if either
// operand is already floating. Clock differences are rounded to whole milliseconds before the
// integer division: 90 minutes is 5400000, and 5400000 / 3600000 gives 1 hour. The argument order
// matters: date_diff(d1, d2, unit) subtracts d2 from d1, DATEDIFF(unit, a, b) subtracts a from b.
// JSON_GROUP_ARRAY keeps NULLs, so ABSENT ON NULL becomes a filter, joined by AND to one already
// present.
INSTANTIATE_TEST_SUITE_P(
    Calls, SqliteTransform,
    ::testing::Values(
        WriteCase{"float_division_source", "SELECT 7 / 2, 7 / 2.0", D::DuckDB, D::SQLite,
                  "SELECT CAST(7 AS REAL) / 2, CAST(7 AS REAL) / 2.0"},
        WriteCase{"integer_division_source", "SELECT 7 / 2", D::PostgreSQL, D::SQLite, "SELECT 7 / 2"},
        WriteCase{"json_arrayagg_null_clauses",
                  "SELECT JSON_ARRAYAGG(a NULL ON NULL), JSON_ARRAYAGG(a ABSENT ON NULL) FILTER (WHERE b > "
                  "1) FROM t",
                  D::Generic, D::SQLite,
                  "SELECT JSON_GROUP_ARRAY(a), JSON_GROUP_ARRAY(a) FILTER(WHERE (b > 1) AND (NOT a IS NULL)) "
                  "FROM t"},
        WriteCase{"json_arrayagg_ordered", "SELECT JSON_ARRAYAGG(a ORDER BY b NULL ON NULL) FROM t",
                  D::Generic, D::SQLite,
                  "Unsupported: JSON_ARRAYAGG with ORDER BY is not supported in sqlite"},
        WriteCase{
            "json_arrayagg_no_null_clause", "SELECT JSON_ARRAYAGG(a) FROM t", D::Generic, D::SQLite,
            "Unsupported: JSON_ARRAYAGG without NULL ON NULL or ABSENT ON NULL (whether it keeps NULLs) is "
            "not supported in sqlite"},
        WriteCase{"clickhouse_date_calls", "SELECT toDate(ts), toYear(d), toMonth(d), toStartOfMonth(t)",
                  D::ClickHouse, D::SQLite,
                  "SELECT DATE(ts), CAST(STRFTIME('%Y', d) AS INTEGER), CAST(STRFTIME('%m', d) AS INTEGER), "
                  "DATE(DATETIME(STRFTIME('%Y-%m-01', t)))"},
        WriteCase{"generic_division_made_real",
                  "SELECT 7 / 2, 7 / 2.0, CAST(7 AS DOUBLE) / 2, 7 / CAST(2 AS REAL), a / b", D::Generic,
                  D::SQLite,
                  "SELECT CAST(7 AS REAL) / 2, 7 / 2.0, CAST(7 AS REAL) / 2, 7 / CAST(2 AS REAL), CAST(a AS "
                  "REAL) / b"},
        WriteCase{"date_diff_unit_last", "SELECT date_diff(d1, d2, 'hour'), date_diff(d1, d2, 'week')",
                  D::Generic, D::SQLite,
                  "SELECT CAST(ROUND((JULIANDAY(d1) - JULIANDAY(d2)) * 86400000.0) AS INTEGER) / 3600000, "
                  "CAST((JULIANDAY(d1) - JULIANDAY(d2)) / 7.0 AS INTEGER)"},
        // Whole hours from the whole milliseconds: a fraction of a day times 24
        // may fall just short of the whole hour it is.
        WriteCase{"date_diff_unit_first", "SELECT DATEDIFF(hour, a, b)", D::Generic, D::SQLite,
                  "SELECT CAST(ROUND((JULIANDAY(b) - JULIANDAY(a)) * 86400000.0) AS INTEGER) / 3600000"},
        WriteCase{"date_diff_node", "SELECT datediff(week, a, b)", D::Snowflake, D::SQLite,
                  "SELECT CAST((JULIANDAY(b) - JULIANDAY(a)) / 7.0 AS INTEGER)"},
        WriteCase{"date_diff_call_unit_is_days", "SELECT date_diff(d1, d2, f(x))", D::Generic, D::SQLite,
                  "SELECT CAST((JULIANDAY(d1) - JULIANDAY(d2)) AS INTEGER)"},
        WriteCase{"date_diff_unknown_unit", "SELECT date_diff(d1, d2, 'fortnight')", D::Generic, D::SQLite,
                  "Unsupported: DATEDIFF in this unit is not supported in sqlite"},
        WriteCase{"trunc_digits_refused", "SELECT trunc(x, 2)", D::Generic, D::SQLite,
                  "Unsupported: TRUNC to a number of digits is not supported in sqlite"},
        WriteCase{"like_escape", "SELECT like('a%', s, '!')", D::SQLite, D::SQLite,
                  "SELECT s LIKE 'a%' ESCAPE '!'"},
        WriteCase{"glob", "SELECT glob('*.txt', f)", D::Generic, D::SQLite, "SELECT f GLOB '*.txt'"},
        // SQLite has no CONCAT: one operand is that operand as text.
        WriteCase{"concat_chain", "SELECT concat(a, b, c), concat(a)", D::Generic, D::SQLite,
                  "SELECT a || b || c, CAST(a AS TEXT)"},
        WriteCase{"date_trunc", "SELECT date_trunc('month', d), date_trunc('fortnight', d)", D::Generic,
                  D::SQLite, "SELECT DATETIME(STRFTIME('%Y-%m-01', d)), DATE_TRUNC('fortnight', d)"},
        WriteCase{"date_parts", "SELECT date_part('year', d), EXTRACT(year FROM d)", D::Generic, D::SQLite,
                  "SELECT CAST(STRFTIME('%Y', d) AS INTEGER), CAST(STRFTIME('%Y', d) AS INTEGER)"},
        WriteCase{"strftime_now", "SELECT strftime('%Y')", D::Generic, D::SQLite,
                  "SELECT STRFTIME('%Y', CURRENT_TIMESTAMP)"},
        WriteCase{"trim_sides", "SELECT TRIM(LEADING 'x' FROM s), TRIM(s)", D::Generic, D::SQLite,
                  "SELECT LTRIM(s, 'x'), TRIM(s)"},
        WriteCase{"scalar_min_max", "SELECT least(a, b), greatest(a, b)", D::Generic, D::SQLite,
                  "SELECT MIN(a, b), MAX(a, b)"},
        WriteCase{"count_if_filter", "SELECT count_if(x > 1) FILTER (WHERE y > 0) FROM t", D::DuckDB,
                  D::SQLite, "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END) FILTER(WHERE y > 0) FROM t"},
        WriteCase{"renames", "SELECT chr(65), nvl(a, b), charindex('b', s), any_value(x) FROM t", D::Generic,
                  D::SQLite, "SELECT CHAR(65), IFNULL(a, b), INSTR(s, 'b'), MAX(x) FROM t"},
        WriteCase{"string_agg_as_group_concat", "SELECT string_agg(DISTINCT x, '-') FROM t", D::PostgreSQL,
                  D::SQLite, "SELECT GROUP_CONCAT(DISTINCT x, '-') FROM t"},
        // LISTAGG separates by '' where GROUP_CONCAT would take ','.
        WriteCase{"listagg_default_separator", "SELECT listagg(x) FROM t", D::Snowflake, D::SQLite,
                  "SELECT GROUP_CONCAT(x, '') FROM t"},
        WriteCase{"substring_from_for", "SELECT SUBSTRING(s FROM 1 FOR 2)", D::Generic, D::SQLite,
                  "SELECT SUBSTRING(s, 1, 2)"},
        WriteCase{"date_literal", "SELECT DATE '2024-01-31'", D::Generic, D::SQLite, "SELECT '2024-01-31'"},
        WriteCase{"public_schema", "CREATE TABLE public.t (a INT)", D::Generic, D::SQLite,
                  "CREATE TABLE t (a INTEGER)"},
        // The schema stays beside a catalog; SQLite names a table by two
        // parts, so the name is reported.
        WriteCase{
            "catalog_keeps_schema", "CREATE TABLE db.public.t (a INT)", D::Generic, D::SQLite,
            "CREATE TABLE /* a table name of three parts (catalog, schema and table) is not supported in "
            "sqlite */ db.public.t (a INTEGER)"},
        WriteCase{"pragma_one_arg", "PRAGMA x(1)", D::SQLite, D::SQLite, "PRAGMA x = 1"},
        WriteCase{"pragma_two_args", "PRAGMA x(1, 2)", D::SQLite, D::SQLite, "PRAGMA x(1, 2)"}),
    write_cases::case_name);

// ZEROBLOB(5) in hex is five "00" pairs, so REPLACE repeats a text five times; padding 'xyz' on
// the right with 'ab' gives 'xyzab'. The ISO week comes from that week's Thursday: 2021-01-03
// leads to 2020-12-31, day 366, and (366 + 6) / 7 is 53. Month differences drop an unfinished
// month by comparing day and time as text. Adding a month takes the MIN with the target month's
// last day, because SQLite turns 2024-01-30 plus one month into 2024-03-01. MAX(..., 0.0) keeps
// rounding errors from giving SQRT a negative number.
INSTANTIATE_TEST_SUITE_P(
    MissingFunctions, SqliteTransform,
    ::testing::Values(
        WriteCase{"left_right", "SELECT LEFT(s, 2), RIGHT(s, 3), RIGHT(s, 0)", D::MySQL, D::SQLite,
                  "SELECT SUBSTR(s, 1, 2), SUBSTR(s, -3, 3), SUBSTR(s, 0, 0)"},
        // MySQL reads a negative count as none of the text, PostgreSQL as all
        // but that many characters.
        WriteCase{
            "left_negative_refused", "SELECT left(s, -1)", D::PostgreSQL, D::SQLite,
            "Unsupported: LEFT and RIGHT with a count other than a whole number literal is not supported "
            "in sqlite"},
        WriteCase{
            "left_column_count_refused", "SELECT RIGHT(s, n)", D::MySQL, D::SQLite,
            "Unsupported: LEFT and RIGHT with a count other than a whole number literal is not supported "
            "in sqlite"},
        WriteCase{
            "pads", "SELECT rpad(s, 5, 'ab'), lpad(s, 5)", D::PostgreSQL, D::SQLite,
            "SELECT SUBSTR(s || REPLACE(HEX(ZEROBLOB(5)), '00', 'ab'), 1, 5), CASE WHEN LENGTH(s) >= 5 "
            "THEN SUBSTR(s, 1, 5) ELSE SUBSTR(REPLACE(HEX(ZEROBLOB(5)), '00', ' '), 1, 5 - LENGTH(s)) || s "
            "END"},
        WriteCase{"repeat_null_count", "SELECT repeat(s, 2), repeat(s, n)", D::PostgreSQL, D::SQLite,
                  "SELECT REPLACE(HEX(ZEROBLOB(2)), '00', s), CASE WHEN n IS NOT NULL THEN "
                  "REPLACE(HEX(ZEROBLOB(n)), '00', s) END"},
        WriteCase{"clock_parts", "SELECT HOUR(t), MINUTE(t)", D::DuckDB, D::SQLite,
                  "SELECT CAST(STRFTIME('%H', t) AS INTEGER), CAST(STRFTIME('%M', t) AS INTEGER)"},
        WriteCase{"last_day_of_cast", "SELECT LAST_DAY(CAST(t AS DATE))", D::MySQL, D::SQLite,
                  "SELECT DATE(DATE(t), 'start of month', '+1 month', '-1 day')"},
        WriteCase{
            "iso_week", "SELECT weekofyear(DATE '2021-01-03')", D::DuckDB, D::SQLite,
            "SELECT ((CAST(STRFTIME('%j', DATE('2021-01-03', '-3 days', 'weekday 4')) AS INTEGER) + 6) / "
            "7)"},
        WriteCase{"make_time", "SELECT make_time(1, 2, 3)", D::PostgreSQL, D::SQLite,
                  "SELECT PRINTF('%02d:%02d:%02d', 1, 2, 3)"},
        WriteCase{"make_time_fraction_refused", "SELECT make_time(1, 2, 3.5)", D::PostgreSQL, D::SQLite,
                  "Unsupported: MAKE_TIME with seconds other than a whole number literal is not supported in "
                  "sqlite"},
        WriteCase{"timestamp_casts", "SELECT CAST(a AS DATETIME), CAST(b AS TIMESTAMP)", D::MySQL, D::SQLite,
                  "SELECT DATETIME(a), DATETIME(b)"},
        WriteCase{
            "timestampdiff_clock_unit", "SELECT TIMESTAMPDIFF(HOUR, a, b)", D::MySQL, D::SQLite,
            "SELECT ((CAST(STRFTIME('%s', b) AS INTEGER) - CAST(STRFTIME('%s', a) AS INTEGER)) / 3600)"},
        WriteCase{
            "timestampdiff_months", "SELECT TIMESTAMPDIFF(QUARTER, a, b)", D::MySQL, D::SQLite,
            "SELECT ((CASE WHEN (CAST(STRFTIME('%Y', b) AS INTEGER) * 12 + CAST(STRFTIME('%m', b) AS "
            "INTEGER) - (CAST(STRFTIME('%Y', a) AS INTEGER) * 12 + CAST(STRFTIME('%m', a) AS INTEGER))) > "
            "0 AND STRFTIME('%d %H:%M:%f', b) < STRFTIME('%d %H:%M:%f', a) THEN (CAST(STRFTIME('%Y', b) AS "
            "INTEGER) * 12 + CAST(STRFTIME('%m', b) AS INTEGER) - (CAST(STRFTIME('%Y', a) AS INTEGER) * 12 "
            "+ CAST(STRFTIME('%m', a) AS INTEGER))) - 1 WHEN (CAST(STRFTIME('%Y', b) AS INTEGER) * 12 + "
            "CAST(STRFTIME('%m', b) AS INTEGER) - (CAST(STRFTIME('%Y', a) AS INTEGER) * 12 + "
            "CAST(STRFTIME('%m', a) AS INTEGER))) < 0 AND STRFTIME('%d %H:%M:%f', b) > STRFTIME('%d "
            "%H:%M:%f', a) THEN (CAST(STRFTIME('%Y', b) AS INTEGER) * 12 + CAST(STRFTIME('%m', b) AS "
            "INTEGER) - (CAST(STRFTIME('%Y', a) AS INTEGER) * 12 + CAST(STRFTIME('%m', a) AS INTEGER))) + "
            "1 ELSE (CAST(STRFTIME('%Y', b) AS INTEGER) * 12 + CAST(STRFTIME('%m', b) AS INTEGER) - "
            "(CAST(STRFTIME('%Y', a) AS INTEGER) * 12 + CAST(STRFTIME('%m', a) AS INTEGER))) END) / 3)"},
        WriteCase{"timestampdiff_microseconds_refused", "SELECT TIMESTAMPDIFF(MICROSECOND, a, b)", D::MySQL,
                  D::SQLite, "Unsupported: TIMESTAMPDIFF in this unit is not supported in sqlite"},
        // The unit word in any case; a unit other readers know but MySQL's
        // TIMESTAMPDIFF does not is refused like any other word.
        WriteCase{
            "timestampdiff_lower_case_unit", "SELECT TIMESTAMPDIFF(week, a, b)", D::MySQL, D::SQLite,
            "SELECT ((CAST(STRFTIME('%s', b) AS INTEGER) - CAST(STRFTIME('%s', a) AS INTEGER)) / 604800)"},
        WriteCase{"timestampdiff_milliseconds_refused", "SELECT TIMESTAMPDIFF(MILLISECOND, a, b)", D::MySQL,
                  D::SQLite, "Unsupported: TIMESTAMPDIFF in this unit is not supported in sqlite"},
        WriteCase{
            "date_format_codes", "SELECT DATE_FORMAT(d, '%Y-%m-%d %H:%i:%s %%'), DATE_FORMAT(d, '%e/%c/%y')",
            D::MySQL, D::SQLite,
            "SELECT STRFTIME('%Y-%m-%d %H:%M:%S %%', d), CAST(STRFTIME('%d', d) AS INTEGER) || STRFTIME('/', "
            "d) || CAST(STRFTIME('%m', d) AS INTEGER) || STRFTIME('/', d) || SUBSTR(STRFTIME('%Y', d), 3, "
            "2)"},
        WriteCase{"date_format_month_name_refused", "SELECT DATE_FORMAT(d, '%M %Y')", D::MySQL, D::SQLite,
                  "Unsupported: DATE_FORMAT code %M is not supported in sqlite"},
        WriteCase{"to_seconds", "SELECT TO_SECONDS(d)", D::MySQL, D::SQLite,
                  "SELECT CAST(STRFTIME('%s', d) AS INTEGER) + 62167219200"},
        // Statistical aggregates as sums over the group; what no such sum
        // keeps (DISTINCT operands, a window call, skewness) is refused.
        WriteCase{
            "stddev_samp_as_sums", "SELECT stddev_samp(x) FILTER (WHERE k > 0) FROM t", D::PostgreSQL,
            D::SQLite,
            "SELECT (SQRT(MAX((SUM(CAST(x AS REAL) * CAST(x AS REAL)) FILTER(WHERE k > 0) - SUM(CAST(x AS "
            "REAL)) FILTER(WHERE k > 0) * SUM(CAST(x AS REAL)) FILTER(WHERE k > 0) / COUNT(x) FILTER(WHERE "
            "k > 0)) / (COUNT(x) FILTER(WHERE k > 0) - 1), 0.0))) FROM t"},
        WriteCase{
            "regr_slope_over_known_pairs", "SELECT regr_slope(y, x) FROM t", D::PostgreSQL, D::SQLite,
            "SELECT ((SUM(CASE WHEN y IS NOT NULL THEN CAST(x AS REAL) END * CASE WHEN x IS NOT NULL THEN "
            "CAST(y AS REAL) END) - SUM(CASE WHEN y IS NOT NULL THEN CAST(x AS REAL) END) * SUM(CASE WHEN "
            "x IS NOT NULL THEN CAST(y AS REAL) END) / COUNT(CASE WHEN y IS NOT NULL THEN CAST(x AS REAL) "
            "END)) / (SUM(CASE WHEN y IS NOT NULL THEN CAST(x AS REAL) END * CASE WHEN y IS NOT NULL THEN "
            "CAST(x AS REAL) END) - SUM(CASE WHEN y IS NOT NULL THEN CAST(x AS REAL) END) * SUM(CASE WHEN "
            "y IS NOT NULL THEN CAST(x AS REAL) END) / COUNT(CASE WHEN y IS NOT NULL THEN CAST(x AS REAL) "
            "END))) FROM t"},
        WriteCase{
            "mysql_std_is_population", "SELECT STD(x) FROM t", D::MySQL, D::SQLite,
            "SELECT (SQRT(MAX((SUM(CAST(x AS REAL) * CAST(x AS REAL)) - SUM(CAST(x AS REAL)) * SUM(CAST(x "
            "AS REAL)) / COUNT(x)) / COUNT(x), 0.0))) FROM t"},
        WriteCase{
            "stddev_window_on_each_sum", "SELECT stddev(x) OVER (PARTITION BY k) FROM t", D::PostgreSQL,
            D::SQLite,
            "SELECT (SQRT(MAX((SUM(CAST(x AS REAL) * CAST(x AS REAL)) OVER (PARTITION BY k) - SUM(CAST(x AS "
            "REAL)) OVER (PARTITION BY k) * SUM(CAST(x AS REAL)) OVER (PARTITION BY k) / COUNT(x) OVER "
            "(PARTITION BY k)) / (COUNT(x) OVER (PARTITION BY k) - 1), 0.0))) FROM t"},
        WriteCase{
            "variance_distinct_refused", "SELECT variance(DISTINCT x) FROM t", D::PostgreSQL, D::SQLite,
            "Unsupported: statistical aggregates (standard deviation, variance, correlation, regression) "
            "is not supported in sqlite"},
        WriteCase{
            "skewness_distinct_refused", "SELECT skewness(DISTINCT x) FROM t", D::DuckDB, D::SQLite,
            "Unsupported: statistical aggregates (standard deviation, variance, correlation, regression) "
            "is not supported in sqlite"},
        WriteCase{"concat_ws_starts_with_bytes", "SELECT CONCAT_WS('-', a, b), LENGTH(s)", D::MySQL,
                  D::SQLite,
                  "SELECT SUBSTR(COALESCE('-' || a, '') || COALESCE('-' || b, ''), LENGTH('-') + 1), "
                  "LENGTH(CAST(s AS BLOB))"},
        WriteCase{"starts_with", "SELECT starts_with(s, 'a')", D::DuckDB, D::SQLite,
                  "SELECT (SUBSTR(s, 1, LENGTH('a')) = 'a')"},
        WriteCase{
            "percentile_disc_desc",
            "SELECT percentile_disc(0.5) WITHIN GROUP (ORDER BY x DESC) AS m FROM t WHERE y = 1",
            D::PostgreSQL, D::SQLite,
            "SELECT (SELECT MAX(_tarnwick_value) FROM (SELECT x AS _tarnwick_value, CUME_DIST() OVER (ORDER "
            "BY x DESC) AS _tarnwick_share FROM t WHERE (y = 1) AND (x IS NOT NULL)) AS _tarnwick_percentile "
            "WHERE _tarnwick_share >= 0.5) AS m"},
        WriteCase{
            "quantile_cont_filter", "SELECT quantile_cont(x, 0.25) FILTER (WHERE y > 0) FROM t", D::DuckDB,
            D::SQLite,
            "SELECT (SELECT SUM(_tarnwick_value * CASE WHEN _tarnwick_rank = CAST(_tarnwick_position AS "
            "INTEGER) THEN 1.0 - (_tarnwick_position - CAST(_tarnwick_position AS INTEGER)) WHEN "
            "_tarnwick_rank = CAST(_tarnwick_position AS INTEGER) + 1 THEN (_tarnwick_position - "
            "CAST(_tarnwick_position AS INTEGER)) ELSE 0.0 END) FROM (SELECT x AS _tarnwick_value, "
            "ROW_NUMBER() OVER (ORDER BY x) - 1 AS _tarnwick_rank, 0.25 * (COUNT(1) OVER () - 1) AS "
            "_tarnwick_position FROM t WHERE (x IS NOT NULL) AND (y > 0)) AS _tarnwick_percentile)"},
        WriteCase{
            "grouped_percentile_refused",
            "SELECT g, percentile_cont(0.5) WITHIN GROUP (ORDER BY x) FROM t GROUP BY g", D::PostgreSQL,
            D::SQLite,
            "Unsupported: PERCENTILE_CONT and PERCENTILE_DISC other than the projections of an ungrouped "
            "query is not supported in sqlite"},
        WriteCase{"make_interval_parts",
                  "SELECT CAST(d + MAKE_INTERVAL(1, 2) AS DATE), t - MAKE_INTERVAL(days => 3, mins => -5)",
                  D::PostgreSQL, D::SQLite,
                  "SELECT DATE(MIN(DATETIME(d, '+14 months'), DATETIME(d, 'start of month', '+15 months', "
                  "'-1 days', '+' "
                  "|| TIME(d)))), DATETIME(t, '-3 days', '+5 minutes')"},
        WriteCase{"duckdb_date_add", "SELECT date_add(d, INTERVAL 3 DAY), d + INTERVAL '5' DAYS", D::DuckDB,
                  D::SQLite, "SELECT DATETIME(d, '+3 days'), DATETIME(d, '+5 days')"},
        // Oracle keeps a month's last day the last day; the others stop at it.
        WriteCase{
            "add_months_oracle", "SELECT ADD_MONTHS(d, 1) FROM t", D::Oracle, D::SQLite,
            "SELECT CASE WHEN DATE(d) = DATE(d, 'start of month', '+1 months', '-1 days') THEN "
            "DATETIME(DATE(d, 'start of month', '+2 months', '-1 days') || ' ' || TIME(d)) ELSE "
            "MIN(DATETIME(d, '+1 months'), DATETIME(d, 'start of month', '+2 months', '-1 days', '+' || "
            "TIME(d))) END FROM t"},
        // A month count that is no literal goes into the modifiers as text.
        WriteCase{"add_months_column_count", "SELECT ADD_MONTHS(d, n) FROM t", D::Oracle, D::SQLite,
                  "SELECT CASE WHEN DATE(d) = DATE(d, 'start of month', '+1 months', '-1 days') THEN "
                  "DATETIME(DATE(d, 'start of month', ((n) + 1) || ' months', '-1 days') || ' ' || TIME(d)) "
                  "ELSE MIN(DATETIME(d, (n) || ' months'), DATETIME(d, 'start of month', ((n) + 1) || ' "
                  "months', '-1 days', '+' || TIME(d))) END FROM t"},
        // A value of unknown type is a date where its text is as long as one.
        WriteCase{
            "mysql_date_add_unknown_type",
            "SELECT DATE_ADD(d, INTERVAL n DAY), DATE_SUB(d, INTERVAL n MONTH), DATE_ADD(d, INTERVAL n "
            "HOUR) FROM t",
            D::MySQL, D::SQLite,
            "SELECT CASE WHEN LENGTH(d) = 10 THEN DATE(d, (n) || ' days') ELSE DATETIME(d, (n) || ' "
            "days') END, CASE WHEN LENGTH(d) = 10 THEN MIN(DATE(d, (-(n)) || ' months'), DATE(d, 'start "
            "of month', ((-(n)) + 1) || ' months', '-1 days')) ELSE MIN(DATETIME(d, (-(n)) || ' "
            "months'), DATETIME(d, 'start of month', ((-(n)) + 1) || ' months', '-1 days', '+' || "
            "TIME(d))) END, DATETIME(d, (n) || ' hours') FROM t"},
        WriteCase{"oracle_date_cast", "SELECT CAST(d AS DATE) FROM t", D::Oracle, D::SQLite,
                  "SELECT DATETIME(d) FROM t"},
        // MySQL reads a number as the time [H]HMMSS, SQLite as a Julian day.
        WriteCase{
            "mysql_hour_of_number", "SELECT HOUR(x)", D::MySQL, D::SQLite,
            "SELECT CASE WHEN TYPEOF(x) IN ('integer', 'real') THEN CASE WHEN CAST(ABS(x) AS INTEGER) % 100 "
            "< "
            "60 AND CAST(ABS(x) AS INTEGER) / 100 % 100 < 60 THEN CAST(ABS(x) AS INTEGER) / 10000 END ELSE "
            "CAST(STRFTIME('%H', x) AS INTEGER) END"},
        WriteCase{"regexp_replace_refused", "SELECT REGEXP_REPLACE(s, 'a', 'b')", D::MySQL, D::SQLite,
                  "Unsupported: regular expression functions is not supported in sqlite"}),
    write_cases::case_name);

// A window over the whole frame concatenates in its ORDER BY; the shapes it
// cannot keep the meaning of stay as read.
INSTANTIATE_TEST_SUITE_P(
    OrderedStringAggregates, SqliteTransform,
    ::testing::Values(
        WriteCase{"grouped",
                  "SELECT g, GROUP_CONCAT(v ORDER BY v DESC SEPARATOR '-') FROM t GROUP BY g ORDER BY g",
                  D::MySQL, D::SQLite,
                  "SELECT DISTINCT g, GROUP_CONCAT(v, '-') OVER (PARTITION BY g ORDER BY v DESC ROWS BETWEEN "
                  "UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) FROM t ORDER BY g"},
        WriteCase{
            "ungrouped_filter", "SELECT string_agg(v, ',' ORDER BY k) FILTER (WHERE k > 0) AS a FROM t",
            D::PostgreSQL, D::SQLite,
            "SELECT (SELECT DISTINCT GROUP_CONCAT(v, ',') FILTER(WHERE k > 0) OVER (ORDER BY k NULLS LAST "
            "ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) FROM t) AS a"},
        WriteCase{"ungrouped_distinct", "SELECT GROUP_CONCAT(DISTINCT v ORDER BY v) FROM t WHERE k = 1",
                  D::MySQL, D::SQLite,
                  "SELECT (SELECT DISTINCT GROUP_CONCAT(_tarnwick_value) OVER (ORDER BY _tarnwick_value ROWS "
                  "BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) FROM (SELECT DISTINCT v AS "
                  "_tarnwick_value FROM t WHERE k = 1) AS _tarnwick_values)"},
        // An aggregate in the ORDER BY needs the GROUP BY: the query stays.
        WriteCase{"grouped_order_by_aggregate_kept",
                  "SELECT g, GROUP_CONCAT(v ORDER BY v) FROM t GROUP BY g ORDER BY COUNT(*)", D::MySQL,
                  D::SQLite, "SELECT g, GROUP_CONCAT(v ORDER BY v) FROM t GROUP BY g ORDER BY COUNT(*)"},
        WriteCase{"having_kept", "SELECT g, GROUP_CONCAT(v ORDER BY v) FROM t GROUP BY g HAVING COUNT(*) > 1",
                  D::MySQL, D::SQLite,
                  "SELECT g, GROUP_CONCAT(v ORDER BY v) FROM t GROUP BY g HAVING COUNT(*) > 1"}),
    write_cases::case_name);

// SQLite's HEX of a number is the hex of its text, its CAST of text that is
// no number 0, and its integer CAST truncates: the sources' meanings kept.
INSTANTIATE_TEST_SUITE_P(
    NumberTexts, SqliteTransform,
    ::testing::Values(
        WriteCase{
            "mysql_hex_by_storage_class", "SELECT HEX(n), HEX(-1), HEX('a') FROM t", D::MySQL, D::SQLite,
            "SELECT CASE TYPEOF(n) WHEN 'integer' THEN PRINTF('%X', n) WHEN 'real' THEN PRINTF('%X', "
            "ROUND(n)) WHEN 'text' THEN HEX(n) WHEN 'blob' THEN HEX(n) END, 'FFFFFFFFFFFFFFFF', HEX('a') "
            "FROM t"},
        WriteCase{"postgres_to_hex_lower_32_bit_literals",
                  "SELECT TO_HEX(-5), TO_HEX(-2147483648), TO_HEX(-2147483649), TO_HEX(n) FROM t",
                  D::PostgreSQL, D::SQLite,
                  "SELECT 'fffffffb', '80000000', 'ffffffff7fffffff', PRINTF('%x', n) FROM t"},
        WriteCase{"duckdb_to_hex_upper", "SELECT TO_HEX(255)", D::DuckDB, D::SQLite, "SELECT 'FF'"},
        WriteCase{"sqlite_hex_kept", "SELECT HEX(n) FROM t", D::SQLite, D::SQLite, "SELECT HEX(n) FROM t"},
        WriteCase{"try_cast_tests_the_text",
                  "SELECT TRY_CAST(f(s) AS INTEGER), TRY_CAST(s AS VARCHAR) FROM t", D::DuckDB, D::SQLite,
                  "SELECT CAST(ROUND(F(s)) AS INTEGER), CAST(s AS TEXT) FROM t"},
        WriteCase{
            "postgres_int_calls_round", "SELECT INT2(x), INT8(2), CAST(x AS INT8) FROM t", D::PostgreSQL,
            D::SQLite,
            "SELECT CAST(CASE WHEN TYPEOF(x) = 'real' THEN ROUND(x) ELSE x END AS INTEGER), CAST(2 AS "
            "BIGINT), CASE WHEN TYPEOF(x) = 'real' THEN CAST(ROUND(x) AS BIGINT) ELSE CAST(x AS BIGINT) END "
            "FROM t"}),
    write_cases::case_name);

// Splits through the fields of a text as a JSON array, character lists as
// REPLACE chains, character codes with the source's meaning of NULL, '' and
// non-ASCII text; what has no such form is reported.
INSTANTIATE_TEST_SUITE_P(
    Strings, SqliteTransform,
    ::testing::Values(
        WriteCase{"split_part_from_either_end", "SELECT SPLIT_PART(s, ',', 2), SPLIT_PART(s, ',', -1) FROM t",
                  D::PostgreSQL, D::SQLite,
                  "SELECT CASE WHEN s IS NOT NULL THEN COALESCE(JSON_EXTRACT('[' || "
                  "REPLACE(JSON_QUOTE(CAST(s AS TEXT)), ',', '\",\"') || ']', '$[1]'), '') END, CASE WHEN s "
                  "IS NOT NULL THEN COALESCE(JSON_EXTRACT('[' || REPLACE(JSON_QUOTE(CAST(s AS TEXT)), ',', "
                  "'\",\"') || ']', '$[#-1]'), '') END FROM t"},
        WriteCase{
            "split_part_escape_letter_refused", "SELECT SPLIT_PART(s, 'n', 1) FROM t", D::PostgreSQL,
            D::SQLite,
            "Unsupported: SPLIT_PART other than by a literal delimiter of punctuation or letters is not "
            "supported in sqlite"},
        WriteCase{
            "split_part_zero_refused", "SELECT SPLIT_PART(s, ',', 0) FROM t", D::PostgreSQL, D::SQLite,
            "Unsupported: SPLIT_PART other than by a literal delimiter of punctuation or letters is not "
            "supported in sqlite"},
        WriteCase{"substring_index_two_fields", "SELECT SUBSTRING_INDEX(s, ',', 2) FROM t", D::MySQL,
                  D::SQLite,
                  "SELECT CASE WHEN JSON_ARRAY_LENGTH('[' || REPLACE(JSON_QUOTE(CAST(s AS TEXT)), ',', "
                  "'\",\"') || ']') <= 2 THEN "
                  "s ELSE SUBSTR(s, 1, 1 + "
                  "LENGTH(JSON_EXTRACT('[' || REPLACE(JSON_QUOTE(CAST(s AS TEXT)), ',', '\",\"') || ']', "
                  "'$[0]')) + LENGTH(JSON_EXTRACT('[' || REPLACE(JSON_QUOTE(CAST(s AS TEXT)), ',', '\",\"') "
                  "|| ']', '$[1]'))) END FROM t"},
        WriteCase{
            "substring_index_column_count_refused", "SELECT SUBSTRING_INDEX(s, ',', n) FROM t", D::MySQL,
            D::SQLite,
            "Unsupported: SUBSTRING_INDEX other than one field by a literal delimiter is not supported in "
            "sqlite"},
        WriteCase{"translate_maps_and_deletes", "SELECT TRANSLATE(s, 'abca', 'xy') FROM t", D::PostgreSQL,
                  D::SQLite, "SELECT REPLACE(REPLACE(REPLACE(s, 'a', 'x'), 'b', 'y'), 'c', '') FROM t"},
        WriteCase{
            "translate_swap_refused", "SELECT TRANSLATE(s, 'ab', 'ba') FROM t", D::PostgreSQL, D::SQLite,
            "Unsupported: TRANSLATE whose replacements are translated again is not supported in sqlite"},
        WriteCase{"chr_keeps_null", "SELECT CHR(n), CHR(65) FROM t", D::PostgreSQL, D::SQLite,
                  "SELECT CASE WHEN n IS NOT NULL THEN CHAR(n) END, CHAR(65) FROM t"},
        WriteCase{"ascii_code_point", "SELECT ASCII(s) FROM t", D::PostgreSQL, D::SQLite,
                  "SELECT CASE WHEN s = '' THEN 0 ELSE UNICODE(s) END FROM t"},
        WriteCase{
            "mysql_ascii_first_byte", "SELECT ASCII(s) FROM t", D::MySQL, D::SQLite,
            "SELECT CASE WHEN s = '' THEN 0 WHEN s IS NOT NULL THEN (INSTR('0123456789ABCDEF', "
            "SUBSTR(HEX(s), 1, 1)) - 1) * 16 + (INSTR('0123456789ABCDEF', SUBSTR(HEX(s), 2, 1)) - 1) END "
            "FROM t"},
        WriteCase{"mysql_char_ascii_codes", "SELECT CHAR(77, NULL, 65), CHAR(NULL)", D::MySQL, D::SQLite,
                  "SELECT CHAR(77, 65), ''"},
        WriteCase{
            "mysql_char_of_column_refused", "SELECT CHAR(n) FROM t", D::MySQL, D::SQLite,
            "Unsupported: CHAR of a code other than a number literal below 128 is not supported in sqlite"},
        WriteCase{"sqlite_variadic_calls_of_no_arguments", "SELECT char(), json_extract(), char(n)",
                  D::SQLite, D::SQLite, "SELECT CHAR(), JSON_EXTRACT(), CHAR(n)"},
        WriteCase{
            "epoch_ms", "SELECT EPOCH_MS(n) FROM t", D::DuckDB, D::SQLite,
            "SELECT CASE WHEN n % 1000 = 0 THEN DATETIME(n / 1000, 'unixepoch') ELSE STRFTIME('%Y-%m-%d "
            "%H:%M:%f', n / 1000.0, 'unixepoch') END FROM t"}),
    write_cases::case_name);

// Calls whose operands or paths the sources read otherwise: MySQL's numbers
// from text, T-SQL's CONVERT styles, PostgreSQL's text-array JSON paths.
INSTANTIATE_TEST_SUITE_P(
    SourceReadings, SqliteTransform,
    ::testing::Values(
        WriteCase{"mysql_power_reads_text_as_number", "SELECT POWER(s, 2), POW(2, 3) FROM t", D::MySQL,
                  D::SQLite, "SELECT POWER((s + 0), 2), POWER(2, 3) FROM t"},
        WriteCase{
            "mysql_interval_function", "SELECT INTERVAL(x, 1, 5) AS v FROM t", D::MySQL, D::SQLite,
            "SELECT CASE WHEN (x + 0) IS NULL THEN -1 ELSE ((x + 0) >= 1) + ((x + 0) >= 5) END AS v FROM t"},
        WriteCase{"tsql_convert_styles",
                  "SELECT CONVERT(VARCHAR(8), d, 112), CONVERT(VARCHAR(23), d, 121) FROM t", D::TSQL,
                  D::SQLite,
                  "SELECT SUBSTR(CAST(STRFTIME('%Y%m%d', d) AS TEXT), 1, 8), SUBSTR(CAST(STRFTIME('%Y-%m-%d "
                  "%H:%M:%f', d) AS TEXT), 1, 23) FROM t"},
        WriteCase{"postgres_text_array_path", "SELECT x #>> '{a,b}' FROM t", D::PostgreSQL, D::SQLite,
                  "SELECT CASE WHEN JSON_TYPE(x, '$.\"a\".\"b\"') IN ('true', 'false') THEN JSON_TYPE(x, "
                  "'$.\"a\".\"b\"') ELSE CAST(x ->> '$.\"a\".\"b\"' AS TEXT) END FROM t"},
        WriteCase{
            "postgres_text_array_path_number_is_index_or_key", "SELECT x #>> '{-1}' FROM t", D::PostgreSQL,
            D::SQLite,
            "SELECT CASE WHEN JSON_TYPE(x, '$[#-1]') IS NOT NULL THEN CASE WHEN JSON_TYPE(x, '$[#-1]') IN "
            "('true', 'false') THEN JSON_TYPE(x, '$[#-1]') ELSE CAST(x ->> '$[#-1]' AS TEXT) END WHEN "
            "JSON_TYPE(x, '$.\"-1\"') IS NOT NULL THEN CASE WHEN JSON_TYPE(x, '$.\"-1\"') IN ('true', "
            "'false') THEN JSON_TYPE(x, '$.\"-1\"') ELSE CAST(x ->> '$.\"-1\"' AS TEXT) END END FROM t"},
        WriteCase{
            "postgres_text_array_path_quoted_refused", "SELECT x #>> '{a,\"b\"}' FROM t", D::PostgreSQL,
            D::SQLite,
            "Unsupported: #>> with a path other than a text array of plain keys is not supported in sqlite"},
        WriteCase{"mysql_number_json_path_refused", "SELECT JSON_REMOVE(s, 2), JSON_VALUE(s, 2) FROM t",
                  D::MySQL, D::SQLite,
                  "Unsupported: a JSON path given as a number is not supported in sqlite"},
        WriteCase{"mysql_text_json_paths_kept", "SELECT JSON_SET(s, '$.a', 2), JSON_VALUE(s, '$.a') FROM t",
                  D::MySQL, D::SQLite,
                  "SELECT JSON_SET(s, '$.a', 2), CASE JSON_TYPE(s, '$.a') WHEN 'text' THEN s ->> '$.a' WHEN "
                  "'integer' THEN s -> '$.a' WHEN 'real' THEN s -> '$.a' WHEN 'true' THEN s -> '$.a' WHEN "
                  "'false' THEN s -> '$.a' END FROM t"},
        WriteCase{"degree_trigonometry", "SELECT ATAN2D(y, x), SIND(a), ACOSD(b) FROM t", D::PostgreSQL,
                  D::SQLite,
                  "SELECT DEGREES(ATAN2(y, x)), CASE WHEN MOD(a, 180) = 0 THEN 0 ELSE SIN(RADIANS(a)) END, "
                  "DEGREES(ACOS(b)) FROM t"},
        WriteCase{"mariadb_oracle_mode_strings", "SELECT LENGTHB(s), TRIM_ORACLE(s) FROM t", D::MySQL,
                  D::SQLite, "SELECT LENGTH(CAST(s AS BLOB)), NULLIF(TRIM(s), '') FROM t"},
        WriteCase{"duckdb_compensated_sums", "SELECT sumkahan(x), fsum(y) FROM t", D::DuckDB, D::SQLite,
                  "SELECT SUM(CAST(x AS REAL)), SUM(CAST(y AS REAL)) FROM t"},
        WriteCase{"duckdb_epoch_with_fraction", "SELECT epoch(ts) FROM t", D::DuckDB, D::SQLite,
                  "SELECT ROUND((JULIANDAY(ts) - 2440587.5) * 86400.0, 3) FROM t"},
        WriteCase{
            "mysql_unit_spans",
            "SELECT ts + INTERVAL '-1:30' HOUR_MINUTE, DATE_SUB(ts, INTERVAL '1 2' DAY_HOUR) FROM t",
            D::MySQL, D::SQLite,
            "SELECT DATETIME(ts, '-1 hours', '-30 minutes'), DATETIME(ts, '-1 days', '-2 hours') FROM t"},
        WriteCase{"mysql_unit_span_missing_units_refused", "SELECT ts + INTERVAL '30' HOUR_MINUTE FROM t",
                  D::MySQL, D::SQLite,
                  "Unsupported: this interval in date arithmetic is not supported in sqlite"},
        WriteCase{
            "tsql_format_date_patterns",
            "SELECT FORMAT(d, 'dd/MM/yy'), FORMAT(d, 'yyyy-MM-ddTHH:mm'), FORMAT(d, '100% yyyy') FROM t",
            D::TSQL, D::SQLite,
            "SELECT STRFTIME('%d/%m/', d) || SUBSTR(STRFTIME('%Y', d), 3, 2), STRFTIME('%Y-%m-%dT%H:%M', "
            "d), STRFTIME('100%% %Y', d) FROM t"},
        WriteCase{"tsql_format_month_name_refused", "SELECT FORMAT(d, 'MMM yyyy') FROM t", D::TSQL, D::SQLite,
                  "Unsupported: FORMAT with a .NET pattern is not supported in sqlite"},
        WriteCase{"tsql_format_number_pattern_refused", "SELECT FORMAT(x, 'N2') FROM t", D::TSQL, D::SQLite,
                  "Unsupported: FORMAT with a .NET pattern is not supported in sqlite"},
        WriteCase{"duckdb_iso_year_and_week", "SELECT strftime(d, '%G-W%V') FROM t", D::DuckDB, D::SQLite,
                  "SELECT STRFTIME('%Y', d, '-3 days', 'weekday 4') || '-W' || SUBSTR('0' || "
                  "((CAST(STRFTIME('%j', d, '-3 days', 'weekday 4') AS INTEGER) + 6) / 7), -2) FROM t"},
        WriteCase{"duckdb_strftime_other_code_refused", "SELECT strftime(d, '%A') FROM t", D::DuckDB,
                  D::SQLite, "Unsupported: STRFTIME with the format '%A' is not supported in sqlite"},
        WriteCase{"duckdb_to_days_interval", "SELECT d - to_days(3), d + to_days(n) FROM t", D::DuckDB,
                  D::SQLite, "SELECT DATETIME(d, '-3 days'), DATETIME(d, (n) || ' days') FROM t"},
        WriteCase{"duckdb_regexp_split_refused", "SELECT str_split_regex(s, 'a') FROM t", D::DuckDB,
                  D::SQLite, "Unsupported: regular expression functions is not supported in sqlite"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
