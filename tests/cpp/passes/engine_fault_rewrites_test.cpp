// Rewrites that make the written SQL return the source's rows on the target:
// whole-unit TIMESTAMPDIFF for DuckDB, VALUES lists and number series in
// FROM for MySQL and SQLite, JSON extraction by value or by text, and the
// parentheses a subscripted array constructor needs. Each case is SQL read
// in one dialect and the text written for another, or the error that
// refuses it under raise.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct Case {
  const char* name;
  D read;
  D write;
  const char* sql;
  const char* expected;  // the written statements joined by ";\n", or the error's text
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string written(const Case& c) {
  return dialect_cases::transpiled(c.sql, c.read, c.write, ErrorLevel::Raise);
}

class EngineFaultRewrites : public ::testing::TestWithParam<Case> {};

TEST_P(EngineFaultRewrites, WritesTheTargetForm) { EXPECT_EQ(written(GetParam()), GetParam().expected); }

// The whole months from a to b: the calendar months between them, less one
// when b lies earlier in its month than a (and the mirror for b before a).
#define TW_MONTHS(A, B)                                                                                     \
  "(YEAR(CAST(" B " AS TIMESTAMP)) - YEAR(CAST(" A " AS TIMESTAMP))) * 12 + MONTH(CAST(" B                  \
  " AS TIMESTAMP)) - MONTH(CAST(" A " AS TIMESTAMP)) - CASE WHEN CAST(" B " AS TIMESTAMP) >= CAST(" A       \
  " AS TIMESTAMP) AND (EPOCH_US(CAST(" B " AS TIMESTAMP)) - EPOCH_US(DATE_TRUNC('month', CAST(" B           \
  " AS TIMESTAMP)))) < (EPOCH_US(CAST(" A " AS TIMESTAMP)) - EPOCH_US(DATE_TRUNC('month', CAST(" A          \
  " AS TIMESTAMP)))) THEN 1 WHEN CAST(" B " AS TIMESTAMP) < CAST(" A " AS TIMESTAMP) AND (EPOCH_US(CAST(" B \
  " AS TIMESTAMP)) - EPOCH_US(DATE_TRUNC('month', CAST(" B " AS TIMESTAMP)))) > (EPOCH_US(CAST(" A          \
  " AS TIMESTAMP)) - EPOCH_US(DATE_TRUNC('month', CAST(" A " AS TIMESTAMP)))) THEN -1 ELSE 0 END"

INSTANTIATE_TEST_SUITE_P(
    Transpile, EngineFaultRewrites,
    ::testing::Values(
        // TIMESTAMPDIFF counts whole units; DuckDB's DATE_SUB does for clock
        // units, days and weeks, and the month units are counted out.
        Case{"timestampdiff_clock_units", D::MySQL, D::DuckDB,
             "SELECT TIMESTAMPDIFF(HOUR, a, b), TIMESTAMPDIFF(week, a, b), TIMESTAMPDIFF(MICROSECOND, a, b)",
             "SELECT DATE_SUB('hour', a, b), DATE_SUB('week', a, b), DATE_SUB('microsecond', a, b)"},
        Case{"timestampdiff_month", D::MySQL, D::DuckDB, "SELECT TIMESTAMPDIFF(MONTH, a, b)",
             "SELECT (" TW_MONTHS("a", "b") ")"},
        Case{"timestampdiff_quarter_truncates", D::MySQL, D::DuckDB, "SELECT TIMESTAMPDIFF(QUARTER, a, b)",
             "SELECT CAST(TRUNC((" TW_MONTHS("a", "b") ") / NULLIF(3, 0)) AS BIGINT)"},
        Case{"timestampdiff_other_sources_keep_boundaries", D::Snowflake, D::DuckDB,
             "SELECT TIMESTAMPDIFF(MONTH, a, b)", "SELECT DATEDIFF(MONTH, b, a)"},
        // VALUES with a column list in FROM.
        Case{"values_named_mysql", D::PostgreSQL, D::MySQL,
             "SELECT * FROM (VALUES (1, 'a'), (2, 'b'), (3, 'c')) AS v(id, \"Name\")",
             "SELECT * FROM (SELECT 1 AS id, 'a' AS `Name` UNION ALL SELECT 2, 'b' UNION ALL SELECT 3, 'c') "
             "AS v"},
        Case{"values_named_sqlite", D::PostgreSQL, D::SQLite,
             "SELECT v.id FROM t JOIN (VALUES (1, 'a'), (2, 'b')) AS v(id, name) ON t.id = v.id",
             "SELECT v.id FROM t JOIN (SELECT column1 AS id, column2 AS name FROM (VALUES (1, 'a'), (2, "
             "'b'))) AS v "
             "ON t.id = v.id"},
        Case{"values_in_double_parentheses", D::DuckDB, D::MySQL, "SELECT a FROM ((VALUES (1), (2))) AS t(a)",
             "SELECT a FROM (SELECT 1 AS a UNION ALL SELECT 2) AS t"},
        Case{"values_rows_of_other_widths_stay", D::PostgreSQL, D::SQLite,
             "SELECT * FROM (VALUES (1, 'a'), (2)) AS v(id, name)",
             "SELECT * FROM (VALUES (1, 'a'), (2)) AS v(id, name)"},
        Case{"values_insert_stays", D::PostgreSQL, D::MySQL, "INSERT INTO t VALUES (1), (2)",
             "INSERT INTO t VALUES (1), (2)"},
        // Number series in FROM as recursive CTEs.
        Case{"series_sqlite", D::PostgreSQL, D::SQLite, "SELECT g FROM GENERATE_SERIES(1, 4) AS t(g)",
             "SELECT g FROM (WITH RECURSIVE _tarnwick_series(g) AS (SELECT 1 AS g WHERE 1 <= 4 UNION ALL "
             "SELECT g + 1 "
             "FROM _tarnwick_series WHERE g + 1 <= 4) SELECT g FROM _tarnwick_series) AS t"},
        Case{"series_negative_step_mysql", D::DuckDB, D::MySQL,
             "SELECT n FROM GENERATE_SERIES(5, 1, -2) AS s(n)",
             "SELECT n FROM (WITH RECURSIVE _tarnwick_series(n) AS (SELECT CAST(5 AS SIGNED) AS n WHERE 5 >= "
             "1 UNION "
             "ALL SELECT n + -2 FROM _tarnwick_series WHERE n + -2 >= 1) SELECT n FROM _tarnwick_series) AS "
             "s"},
        Case{"series_decimal_step_mysql_keeps_scale", D::PostgreSQL, D::MySQL,
             "SELECT n FROM GENERATE_SERIES(0.5, 2, 0.25) AS s(n)",
             "SELECT n FROM (WITH RECURSIVE _tarnwick_series(n) AS (SELECT CAST(0.5 AS DECIMAL(38, 2)) AS n "
             "WHERE 0.5 "
             "<= 2 UNION ALL SELECT n + 0.25 FROM _tarnwick_series WHERE n + 0.25 <= 2) SELECT n FROM "
             "_tarnwick_series) AS s"},
        Case{"series_unknown_step_sign_sqlite", D::PostgreSQL, D::SQLite,
             "SELECT n FROM GENERATE_SERIES(1, 9, (SELECT 2)) AS s(n)",
             "SELECT n FROM (WITH RECURSIVE _tarnwick_series(n) AS (SELECT 1 AS n WHERE ((SELECT 2) > 0 AND "
             "1 <= 9) "
             "OR ((SELECT 2) < 0 AND 1 >= 9) UNION ALL SELECT n + (SELECT 2) FROM _tarnwick_series WHERE "
             "((SELECT 2) "
             "> 0 AND n + (SELECT 2) <= 9) OR ((SELECT 2) < 0 AND n + (SELECT 2) >= 9)) SELECT n FROM "
             "_tarnwick_series) AS s"},
        Case{"series_over_the_recursion_cap_mysql", D::PostgreSQL, D::MySQL,
             "SELECT * FROM GENERATE_SERIES(1, 5000) AS s(n)",
             "Unsupported: GENERATE_SERIES of more than 1000 rows in FROM (a recursive CTE stops there) is "
             "not "
             "supported in mysql"},
        Case{"series_reading_columns", D::PostgreSQL, D::SQLite,
             "SELECT * FROM t, GENERATE_SERIES(1, t.n) AS s(i)",
             "Unsupported: GENERATE_SERIES in FROM with bounds that read columns is not supported in sqlite"},
        Case{"series_zero_step", D::PostgreSQL, D::SQLite, "SELECT * FROM GENERATE_SERIES(1, 3, 0) AS s(i)",
             "Unsupported: GENERATE_SERIES with a step of zero is not supported in sqlite"},
        Case{"series_of_dates", D::PostgreSQL, D::MySQL,
             "SELECT * FROM GENERATE_SERIES(DATE '2024-01-01', DATE '2024-01-03', INTERVAL '1 day') AS s(d)",
             "Unsupported: GENERATE_SERIES of dates or times in FROM is not supported in mysql"},
        // JSON extraction.
        Case{"sqlite_json_extract_value_for_mysql", D::SQLite, D::MySQL, "SELECT json_extract(j, '$.a')",
             "SELECT JSON_UNQUOTE(JSON_EXTRACT(j, '$.a'))"},
        Case{"sqlite_json_extract_value_for_sqlite", D::SQLite, D::SQLite, "SELECT json_extract(j, '$.a')",
             "SELECT j ->> '$.a'"},
        Case{"sqlite_json_arrow_stays_json", D::SQLite, D::DuckDB, "SELECT j -> '$.a'", "SELECT j -> '$.a'"},
        Case{"mysql_json_extract_text_for_postgres", D::MySQL, D::PostgreSQL,
             "SELECT JSON_EXTRACT(j, '$.a.b')", "SELECT CAST(JSON_EXTRACT_PATH(j, 'a', 'b') AS TEXT)"},
        // A subscripted array constructor written with its keyword.
        Case{"array_constructor_subscript", D::DuckDB, D::PostgreSQL, "SELECT [10, 20, 30][3], x[1]",
             "SELECT (ARRAY[10, 20, 30])[3], x[1]"},
        Case{"array_constructor_subscript_bare", D::DuckDB, D::DuckDB, "SELECT [10, 20, 30][3]",
             "SELECT [10, 20, 30][3]"}));

#undef TW_MONTHS

}  // namespace
}  // namespace tarnwick
