// The SQLite target: JULIANDAY date differences with the unit read from
// either end, STRFTIME truncation and parts, GLOB and LIKE operators,
// CONCAT as ||, TRIM sides, scalar MIN / MAX, conditional counts, PRAGMA
// assignments and the "public" schema; TRUNC with digits is refused.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

class SqliteTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SqliteTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SqliteTransform,
    ::testing::Values(
        WriteCase{"float_division_source", "SELECT 7 / 2, 7 / 2.0", D::DuckDB, D::SQLite,
                  "SELECT CAST(7 AS REAL) / 2, CAST(7 AS REAL) / 2.0"},
        WriteCase{"integer_division_source", "SELECT 7 / 2", D::PostgreSQL, D::SQLite, "SELECT 7 / 2"},
        WriteCase{"generic_division_made_real",
                  "SELECT 7 / 2, 7 / 2.0, CAST(7 AS DOUBLE) / 2, 7 / CAST(2 AS REAL), a / b", D::Generic,
                  D::SQLite,
                  "SELECT CAST(7 AS REAL) / 2, 7 / 2.0, CAST(7 AS REAL) / 2, 7 / CAST(2 AS REAL), CAST(a AS "
                  "REAL) / b"},
        WriteCase{"date_diff_unit_last", "SELECT date_diff(d1, d2, 'hour'), date_diff(d1, d2, 'week')",
                  D::Generic, D::SQLite,
                  "SELECT CAST((JULIANDAY(d1) - JULIANDAY(d2)) * 24.0 AS INTEGER), "
                  "CAST((JULIANDAY(d1) - JULIANDAY(d2)) / 7.0 AS INTEGER)"},
        WriteCase{"date_diff_unit_first", "SELECT DATEDIFF(hour, a, b)", D::Generic, D::SQLite,
                  "SELECT CAST((JULIANDAY(b) - JULIANDAY(a)) * 24.0 AS INTEGER)"},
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
        WriteCase{"concat_chain", "SELECT concat(a, b, c), concat(a)", D::Generic, D::SQLite,
                  "SELECT a || b || c, CONCAT(a)"},
        WriteCase{"date_trunc", "SELECT date_trunc('month', d), date_trunc('fortnight', d)", D::Generic,
                  D::SQLite, "SELECT STRFTIME('%Y-%m-01', d), DATE_TRUNC('fortnight', d)"},
        WriteCase{"date_parts", "SELECT date_part('year', d), EXTRACT(year FROM d)", D::Generic, D::SQLite,
                  "SELECT CAST(STRFTIME('%Y', d) AS INTEGER), CAST(STRFTIME('%Y', d) AS INTEGER)"},
        WriteCase{"strftime_now", "SELECT strftime('%Y')", D::Generic, D::SQLite,
                  "SELECT STRFTIME('%Y', CURRENT_TIMESTAMP)"},
        WriteCase{"trim_sides", "SELECT TRIM(LEADING 'x' FROM s), TRIM(s)", D::Generic, D::SQLite,
                  "SELECT LTRIM(s, 'x'), TRIM(s)"},
        WriteCase{"scalar_min_max", "SELECT least(a, b), greatest(a, b)", D::Generic, D::SQLite,
                  "SELECT MIN(a, b), MAX(a, b)"},
        WriteCase{"count_if_filter", "SELECT count_if(x > 1) FILTER (WHERE y > 0) FROM t", D::Generic,
                  D::SQLite, "SELECT SUM(IIF(x > 1, 1, 0)) FILTER(WHERE y > 0) FROM t"},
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
        WriteCase{"catalog_keeps_schema", "CREATE TABLE db.public.t (a INT)", D::Generic, D::SQLite,
                  "CREATE TABLE db.public.t (a INTEGER)"},
        WriteCase{"pragma_one_arg", "PRAGMA x(1)", D::SQLite, D::SQLite, "PRAGMA x = 1"},
        WriteCase{"pragma_two_args", "PRAGMA x(1, 2)", D::SQLite, D::SQLite, "PRAGMA x(1, 2)"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
