// Intervals, date truncation and upserts between PostgreSQL, MySQL, SQLite
// and DuckDB: each case is read in one dialect and written for another; the
// form expected is the one the target runs with the source's meaning, or
// the refusal of what the target cannot say.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Checks how date arithmetic, truncation and upserts are reworded when a statement crosses from
// one dialect to another. Each row holds a name, the source text, the dialect it is read in, the
// dialect it is written for and the exact text expected. The fixture adds no state, so rows do not
// affect one another. The suites group rows by construct and direction, and one source can have
// different results by target: DATE_TRUNC to a week counts back with WEEKDAY for MySQL but uses
// date modifiers for SQLite. Refusals are ordinary rows whose expected text is the message, which
// marks where support stops.
class IntervalUpsertRewrites : public ::testing::TestWithParam<WriteCase> {};

// This body runs once for each row of the suites below, so a new case needs a new row and no new
// test code. The suites pass write_cases::case_name as gtest's name generator. The names it
// returns have to be unique within a suite and made of letters, digits and underscores, or gtest
// stops at registration. The same row name may return in another suite, as "quarter" and
// "week_from_monday" do for MySQL and SQLite, because the suite's prefix is part of the full test
// name.
TEST_P(IntervalUpsertRewrites, WritesTheExpectedSql) {
  // The whole row is handed over, since both the source and the target dialect vary from row to
  // row. The comparison is exact: spacing, the case of keywords, added parentheses and the wording
  // of a refusal all count. A change to how a dialect's writer formats its output can therefore
  // fail rows here even when the meaning of the SQL is the same.
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// The order of the parts affects the result: 2024-01-30 plus a month and then a day is 2024-03-01,
// but a day and then a month is 2024-02-29. One year and one month fold into 12 + 1 = 13 months.
// When subtracting, the minus is repeated for each part, as - 1 DAY + 2 HOUR would go back only 22
// hours. MySQL keeps a DATE moved by months as a DATE, so the cast restores the timestamp; a date
// plus a plain integer is a date in PostgreSQL and gets no cast. Several units without a date to
// attach to are refused.
INSTANTIATE_TEST_SUITE_P(
    PostgresIntervalsForMysql, IntervalUpsertRewrites,
    ::testing::Values(
        WriteCase{"days", "SELECT NOW() - INTERVAL '30 days'", D::PostgreSQL, D::MySQL,
                  "SELECT NOW() - INTERVAL 30 DAY"},
        WriteCase{"month_added", "SELECT d + INTERVAL '1 month' FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT d + INTERVAL 1 MONTH FROM t"},
        WriteCase{"interval_first", "SELECT INTERVAL '1 day 2 hours' + d FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT d + INTERVAL 1 DAY + INTERVAL 2 HOUR FROM t"},
        WriteCase{"negative_amount", "SELECT d + INTERVAL '-3 weeks' FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT d + INTERVAL -3 WEEK FROM t"},
        WriteCase{"date_minus_integer", "SELECT CURRENT_DATE - 7", D::PostgreSQL, D::MySQL,
                  "SELECT CURRENT_DATE - INTERVAL 7 DAY"},
        WriteCase{"date_plus_integer", "SELECT DATE '2024-01-15' + 3", D::PostgreSQL, D::MySQL,
                  "SELECT CAST('2024-01-15' AS DATE) + INTERVAL 3 DAY"},
        // A date plus an interval is a timestamp in PostgreSQL.
        WriteCase{"date_plus_interval_is_timestamp", "SELECT DATE '2024-01-15' + INTERVAL '1 month'",
                  D::PostgreSQL, D::MySQL,
                  "SELECT CAST(CAST('2024-01-15' AS DATE) + INTERVAL 1 MONTH AS DATETIME)"},
        // Without a known date type the operand may be a number: kept.
        WriteCase{"column_minus_integer_kept", "SELECT n - 7 FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT n - 7 FROM t"},
        // Months first (years folded in), then days, then the time of day.
        WriteCase{"several_units_in_order", "SELECT d + INTERVAL '2 hours 1 day 1 year 1 month' FROM t",
                  D::PostgreSQL, D::MySQL,
                  "SELECT d + INTERVAL 13 MONTH + INTERVAL 1 DAY + INTERVAL 2 HOUR FROM t"},
        WriteCase{"several_units_subtracted", "SELECT NOW() - INTERVAL '1 day 2 hours'", D::PostgreSQL,
                  D::MySQL, "SELECT NOW() - INTERVAL 1 DAY - INTERVAL 2 HOUR"},
        WriteCase{"time_of_day_text_refused", "SELECT NOW() - INTERVAL '1 day 02:00:00'", D::PostgreSQL,
                  D::MySQL, "Unsupported: INTERVAL given as a text without a unit is not supported in mysql"},
        WriteCase{"fraction_refused", "SELECT NOW() - INTERVAL '1.5 hours'", D::PostgreSQL, D::MySQL,
                  "Unsupported: INTERVAL given as a text without a unit is not supported in mysql"},
        WriteCase{"several_units_alone_refused", "SELECT INTERVAL '1 day 2 hours'", D::PostgreSQL, D::MySQL,
                  "Unsupported: INTERVAL given as a text without a unit is not supported in mysql"}),
    write_cases::case_name);

// DATE_FORMAT writes constants for the parts to be cut off, and the cast turns that text back into
// a datetime. Quarter and week are computed instead. For 2024-08-20, MAKEDATE gives 2024-01-01 and
// QUARTER gives 3, so adding 3 - 1 = 2 quarters reaches 2024-07-01. WEEKDAY counts from 0 on
// Monday, so Wednesday 2024-05-15 goes back 2 days to 2024-05-13. In MySQL's formats %i is the
// minute and %m the month, and mixing them up would still give a text that looks plausible. The
// unit is accepted in upper case as well, as the minute row shows.
INSTANTIATE_TEST_SUITE_P(
    DateTruncForMysql, IntervalUpsertRewrites,
    ::testing::Values(
        WriteCase{"year", "SELECT DATE_TRUNC('year', ts) FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT CAST(DATE_FORMAT(ts, '%Y-01-01') AS DATETIME) FROM t"},
        WriteCase{
            "quarter", "SELECT DATE_TRUNC('quarter', ts) FROM t", D::PostgreSQL, D::MySQL,
            "SELECT CAST(MAKEDATE(YEAR(ts), 1) + INTERVAL (QUARTER(ts) - 1) QUARTER AS DATETIME) FROM t"},
        WriteCase{"month", "SELECT DATE_TRUNC('month', created_at) FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT CAST(DATE_FORMAT(created_at, '%Y-%m-01') AS DATETIME) FROM t"},
        WriteCase{"week_from_monday", "SELECT DATE_TRUNC('week', ts) FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT CAST(DATE(ts) - INTERVAL WEEKDAY(ts) DAY AS DATETIME) FROM t"},
        WriteCase{"day", "SELECT DATE_TRUNC('day', ts) FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT DATE(ts) FROM t"},
        WriteCase{"hour", "SELECT DATE_TRUNC('hour', ts) FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT CAST(DATE_FORMAT(ts, '%Y-%m-%d %H:00:00') AS DATETIME) FROM t"},
        WriteCase{"minute", "SELECT DATE_TRUNC('MINUTE', ts) FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT CAST(DATE_FORMAT(ts, '%Y-%m-%d %H:%i:00') AS DATETIME) FROM t"},
        WriteCase{"second", "SELECT DATE_TRUNC('second', ts) FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT CAST(DATE_FORMAT(ts, '%Y-%m-%d %H:%i:%s') AS DATETIME) FROM t"},
        WriteCase{
            "decade_refused", "SELECT DATE_TRUNC('decade', ts) FROM t", D::PostgreSQL, D::MySQL,
            "Unsupported: DATE_TRUNC to a unit other than YEAR, QUARTER, MONTH, WEEK, DAY, HOUR, MINUTE or "
            "SECOND is not supported in mysql"}),
    write_cases::case_name);

// SQLite's truncations are timestamps at midnight; a week starts on Monday.
INSTANTIATE_TEST_SUITE_P(
    DateTruncForSqlite, IntervalUpsertRewrites,
    ::testing::Values(
        WriteCase{"week_from_monday", "SELECT DATE_TRUNC('week', ts) FROM t", D::PostgreSQL, D::SQLite,
                  "SELECT DATETIME(DATE(ts, '-6 days', 'weekday 1')) FROM t"},
        WriteCase{"quarter", "SELECT DATE_TRUNC('quarter', ts) FROM t", D::PostgreSQL, D::SQLite,
                  "SELECT DATETIME(DATE(ts, 'start of month', PRINTF('-%d months', (STRFTIME('%m', ts) "
                  "- 1) % 3))) FROM t"}),
    write_cases::case_name);

// PostgreSQL's date plus an interval is a timestamp; MySQL's DATE_ADD of a
// DATE by days or more stays a date.
INSTANTIATE_TEST_SUITE_P(
    DateArithmeticForSqlite, IntervalUpsertRewrites,
    ::testing::Values(
        WriteCase{"postgres_date_plus_month", "SELECT DATE '2024-01-15' + INTERVAL '1 month'", D::PostgreSQL,
                  D::SQLite, "SELECT DATETIME('2024-01-15', '+1 months')"},
        WriteCase{"postgres_timestamp_minus_parts",
                  "SELECT TIMESTAMP '2024-01-15 10:00:00' - INTERVAL '2 days 3 hours'", D::PostgreSQL,
                  D::SQLite, "SELECT DATETIME('2024-01-15 10:00:00', '-2 days', '-3 hours')"},
        WriteCase{"postgres_date_minus_integer", "SELECT DATE '2024-03-01' - 7", D::PostgreSQL, D::SQLite,
                  "SELECT DATE('2024-03-01', '-7 days')"},
        // SQLite runs past a month's end where the sources clip to it: the
        // earlier of that and the month's last day, at the value's time.
        WriteCase{
            "postgres_column_month_clipped", "SELECT ts + INTERVAL '1 year' FROM t", D::PostgreSQL, D::SQLite,
            "SELECT MIN(DATETIME(ts, '+12 months'), DATETIME(ts, 'start of month', '+13 months', '-1 days', "
            "'+' || TIME(ts))) FROM t"},
        WriteCase{"mysql_date_add", "SELECT DATE_ADD('2024-01-15', INTERVAL 1 MONTH)", D::MySQL, D::SQLite,
                  "SELECT DATE('2024-01-15', '+1 months')"},
        WriteCase{
            "mysql_month_end_clipped", "SELECT DATE_ADD(DATE '2024-01-31', INTERVAL 1 MONTH)", D::MySQL,
            D::SQLite,
            "SELECT MIN(DATE('2024-01-31', '+1 months'), DATE('2024-01-31', 'start of month', '+2 months', "
            "'-1 days'))"},
        WriteCase{"postgres_month_end_clipped_then_days",
                  "SELECT DATE '2024-01-31' + INTERVAL '1 month 1 day'", D::PostgreSQL, D::SQLite,
                  "SELECT DATETIME(MIN(DATETIME('2024-01-31', '+1 months'), DATETIME('2024-01-31', 'start of "
                  "month', "
                  "'+2 months', '-1 days', '+' || TIME('2024-01-31'))), '+1 days')"},
        WriteCase{"mysql_date_moved_by_hours", "SELECT DATE_ADD(DATE '2024-01-15', INTERVAL 5 HOUR)",
                  D::MySQL, D::SQLite, "SELECT DATETIME('2024-01-15', '+5 hours')"},
        WriteCase{"mysql_date_sub_quarter", "SELECT DATE_SUB(DATE '2024-05-15', INTERVAL 1 QUARTER)",
                  D::MySQL, D::SQLite, "SELECT DATE('2024-05-15', '-3 months')"},
        WriteCase{"mysql_column_amount", "SELECT DATE_ADD(CAST(s AS DATE), INTERVAL n DAY) FROM t", D::MySQL,
                  D::SQLite, "SELECT DATE(s, (n) || ' days') FROM t"},
        // A value of unknown type is a date where its text is as long as one.
        WriteCase{
            "mysql_unknown_type_by_text_length", "SELECT DATE_ADD(d, INTERVAL 1 MONTH) FROM t", D::MySQL,
            D::SQLite,
            "SELECT CASE WHEN LENGTH(d) = 10 THEN MIN(DATE(d, '+1 months'), DATE(d, 'start of month', '+2 "
            "months', '-1 days')) ELSE MIN(DATETIME(d, '+1 months'), DATETIME(d, 'start of month', '+2 "
            "months', '-1 days', '+' || TIME(d))) END FROM t"},
        WriteCase{
            "mysql_month_amount_column", "SELECT DATE_ADD(CAST(s AS DATE), INTERVAL n MONTH) FROM t",
            D::MySQL, D::SQLite,
            "SELECT MIN(DATE(s, (n) || ' months'), DATE(s, 'start of month', ((n) + 1) || ' months', '-1 "
            "days')) FROM t"}),
    write_cases::case_name);

// MySQL's date moved by whole days or more stays a date; PostgreSQL's and
// DuckDB's sum is a timestamp.
INSTANTIATE_TEST_SUITE_P(
    MysqlDateArithmeticAsDates, IntervalUpsertRewrites,
    ::testing::Values(WriteCase{"date_add_postgres", "SELECT DATE_ADD(DATE '2024-01-15', INTERVAL 1 MONTH)",
                                D::MySQL, D::PostgreSQL,
                                "SELECT CAST(CAST('2024-01-15' AS DATE) + INTERVAL '1 MONTH' AS DATE)"},
                      WriteCase{"date_sub_current_date_duckdb", "SELECT DATE_SUB(CURDATE(), INTERVAL 2 DAY)",
                                D::MySQL, D::DuckDB, "SELECT CAST(CURRENT_DATE - INTERVAL '2' DAY AS DATE)"},
                      WriteCase{"by_hours_stays_timestamp",
                                "SELECT DATE_ADD(DATE '2024-01-15', INTERVAL 1 HOUR)", D::MySQL,
                                D::PostgreSQL, "SELECT CAST('2024-01-15' AS DATE) + INTERVAL '1 HOUR'"},
                      WriteCase{"unknown_operand_kept", "SELECT DATE_ADD(d, INTERVAL 1 DAY) FROM t", D::MySQL,
                                D::DuckDB, "SELECT d + INTERVAL '1' DAY FROM t"}),
    write_cases::case_name);

// In MySQL's update clause a bare column is the stored row's value and VALUES(q) the one being
// inserted, so t.q loses its table and EXCLUDED.q becomes VALUES(q): with 5 stored and 2 inserted,
// q becomes 7. The key list (k) is not written, because ON DUPLICATE KEY has no place for one and
// reacts to any primary or unique key. DO NOTHING gives INSERT IGNORE with or without keys. A
// WHERE condition, a named constraint, a query in a value and a column qualified by the insert's
// alias are each refused with a message of their own.
INSTANTIATE_TEST_SUITE_P(
    PostgresUpsertsForMysql, IntervalUpsertRewrites,
    ::testing::Values(
        WriteCase{"do_update",
                  "INSERT INTO t (k, q) VALUES (1, 2) ON CONFLICT (k) DO UPDATE SET q = t.q + EXCLUDED.q",
                  D::PostgreSQL, D::MySQL,
                  "INSERT INTO t (k, q) VALUES (1, 2) ON DUPLICATE KEY UPDATE q = q + VALUES(q)"},
        WriteCase{"do_update_alias",
                  "INSERT INTO t AS x (k, q) VALUES (1, 2) ON CONFLICT (k) DO UPDATE SET q = x.q",
                  D::PostgreSQL, D::MySQL,
                  "Unsupported: ON CONFLICT DO UPDATE naming another table is not supported in mysql"},
        WriteCase{"do_nothing", "INSERT INTO t (k) VALUES (1) ON CONFLICT DO NOTHING", D::PostgreSQL,
                  D::MySQL, "INSERT IGNORE INTO t (k) VALUES (1)"},
        WriteCase{"do_nothing_with_keys", "INSERT INTO t (k) VALUES (1) ON CONFLICT (k) DO NOTHING",
                  D::PostgreSQL, D::MySQL, "INSERT IGNORE INTO t (k) VALUES (1)"},
        WriteCase{"update_where_refused",
                  "INSERT INTO t (k, q) VALUES (1, 2) ON CONFLICT (k) DO UPDATE SET q = 1 WHERE t.q > 0",
                  D::PostgreSQL, D::MySQL,
                  "Unsupported: ON CONFLICT DO UPDATE with a WHERE condition is not supported in mysql"},
        WriteCase{"on_constraint_refused",
                  "INSERT INTO t (k, q) VALUES (1, 2) ON CONFLICT ON CONSTRAINT pk DO UPDATE SET q = 1",
                  D::PostgreSQL, D::MySQL,
                  "Unsupported: ON CONFLICT ON CONSTRAINT is not supported in mysql"},
        WriteCase{
            "query_in_value_refused",
            "INSERT INTO t (k, q) VALUES (1, 2) ON CONFLICT (k) DO UPDATE SET q = (SELECT MAX(q) FROM s)",
            D::PostgreSQL, D::MySQL,
            "Unsupported: ON CONFLICT DO UPDATE with a query in a value is not supported in mysql"}),
    write_cases::case_name);

// Here the two rows have to be told apart by qualifier: a bare n on the right becomes t.n, the
// stored value, and VALUES(n) becomes excluded.n, while the assigned column stays bare. With 4
// stored and 1 inserted, both duplicate-key updates give 5. ON DUPLICATE KEY does not say which
// key it means; SQLite and DuckDB accept DO UPDATE without a conflict target, PostgreSQL does not,
// hence the refusal. For an insert from a query, ON CONFLICT follows the whole SELECT. The plain
// insert guards against adding a conflict clause where no IGNORE was written. REPLACE reaches
// DuckDB only without a column list.
INSTANTIATE_TEST_SUITE_P(
    MysqlUpserts, IntervalUpsertRewrites,
    ::testing::Values(
        WriteCase{"ignore_postgres", "INSERT IGNORE INTO t VALUES (1)", D::MySQL, D::PostgreSQL,
                  "INSERT INTO t VALUES (1) ON CONFLICT DO NOTHING"},
        WriteCase{"ignore_of_a_query_postgres", "INSERT IGNORE INTO t SELECT a FROM s", D::MySQL,
                  D::PostgreSQL, "INSERT INTO t SELECT a FROM s ON CONFLICT DO NOTHING"},
        WriteCase{"plain_insert_postgres", "INSERT INTO t VALUES (1)", D::MySQL, D::PostgreSQL,
                  "INSERT INTO t VALUES (1)"},
        WriteCase{"ignore_sqlite", "INSERT IGNORE INTO t VALUES (1)", D::MySQL, D::SQLite,
                  "INSERT OR IGNORE INTO t VALUES (1)"},
        WriteCase{"ignore_duckdb", "INSERT IGNORE INTO t VALUES (1)", D::MySQL, D::DuckDB,
                  "INSERT OR IGNORE INTO t VALUES (1)"},
        WriteCase{"duplicate_key_sqlite",
                  "INSERT INTO t (k, n) VALUES (1, 1) ON DUPLICATE KEY UPDATE n = n + 1", D::MySQL, D::SQLite,
                  "INSERT INTO t (k, n) VALUES (1, 1) ON CONFLICT DO UPDATE SET n = t.n + 1"},
        WriteCase{"duplicate_key_values_duckdb",
                  "INSERT INTO t (k, n) VALUES (1, 1) ON DUPLICATE KEY UPDATE n = VALUES(n) + n", D::MySQL,
                  D::DuckDB,
                  "INSERT INTO t (k, n) VALUES (1, 1) ON CONFLICT DO UPDATE SET n = excluded.n + t.n"},
        // PostgreSQL needs the key as the conflict target.
        WriteCase{"duplicate_key_postgres_refused",
                  "INSERT INTO t (k, n) VALUES (1, 1) ON DUPLICATE KEY UPDATE n = n + 1", D::MySQL,
                  D::PostgreSQL, "Unsupported: ON DUPLICATE KEY UPDATE is not supported in postgresql"},
        WriteCase{"replace_sqlite_kept", "REPLACE INTO t (k) VALUES (1)", D::MySQL, D::SQLite,
                  "REPLACE INTO t (k) VALUES (1)"},
        WriteCase{"replace_duckdb", "REPLACE INTO t VALUES (1)", D::MySQL, D::DuckDB,
                  "INSERT OR REPLACE INTO t VALUES (1)"},
        WriteCase{"replace_duckdb_columns_refused", "REPLACE INTO t (k) VALUES (1)", D::MySQL, D::DuckDB,
                  "Unsupported: REPLACE INTO with a column list is not supported in duckdb"},
        WriteCase{"replace_postgres_refused", "REPLACE INTO t VALUES (1)", D::MySQL, D::PostgreSQL,
                  "Unsupported: REPLACE INTO is not supported in postgresql"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
