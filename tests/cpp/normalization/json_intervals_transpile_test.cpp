// JSON extraction, PostgreSQL interval arithmetic for T-SQL and the residual
// per-dialect rewrites through read, normalize and write: the target's
// spelling of each access, the DATEADD chains with their refusals, and the
// truth tests that keep NULL.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "generator/core/generator.h"
#include "normalization/normalize.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Each statement of `sql` read as `read`, normalized for `write` (strict
// when `strict`) and written for `write`, joined by ";\n"; or the first
// error's text.
std::string transpiled(std::string_view sql, D read, D write, bool strict) {
  // All statements are parsed before any is rewritten, so a syntax error in a later statement
  // hides the output of the earlier ones.
  auto parsed = parse_sql(dialect_of_type(read), sql, ComplexityGuardOptions{});
  // Errors are returned as plain text, which lets a case expect a refusal in the same field as it
  // would expect SQL.
  if (!parsed.ok()) return parsed.error().to_string();
  std::string out;
  // The loop takes a mutable reference because each statement is moved out into the normalizer;
  // the parsed list must not be read again afterwards.
  for (Expression& statement : *parsed) {
    auto n = normalize_between_dialects(std::move(statement), read, write, strict);
    // A refusal drops the statements already written: the result is either the whole output or one
    // error, never a mix.
    if (!n.ok()) return n.error().to_string();
    // The tree is written with the target's dialect, so the expected texts cover the generator's
    // spelling as well as the rewrite.
    auto text = generate_sql(dialect_of_type(write), *n);
    if (!text.ok()) return text.error().to_string();
    // The separator goes before each statement but the first, so a single statement has no
    // trailing semicolon.
    if (!out.empty()) out += ";\n";
    out += *text;
  }
  return out;
}

// One row for all the suites below. A new row needs only an entry in the suite that fits it, since
// the test body is shared.
struct Case {
  const char* name;
  const char* sql;
  D read;
  D write;
  // Decides what happens where the meaning cannot be proved: the two unknown_operand rows have the
  // same input, and strict gives the "Unsupported" text while lenient gives the DATEADD chain.
  bool strict;
  const char* expected;
};
// The suites pass no name generator, so GoogleTest numbers the cases by position. This name is
// what tells a reader which case failed, and inserting a row shifts the numbers after it.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Several suites are instantiated from this one fixture, so each needs its own prefix, such as
// Json or Casts.
class KeepsMeaning : public ::testing::TestWithParam<Case> {};

// The SQL is added to the failure message because the expected text alone does not show what was
// read.
TEST_P(KeepsMeaning, InTheTarget) {
  const Case& c = GetParam();
  EXPECT_EQ(transpiled(c.sql, c.read, c.write, c.strict), c.expected) << c.sql;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Json, KeepsMeaning,
    ::testing::Values(
        Case{"path_function_postgres", "SELECT JSON_EXTRACT(x, '$.a.b[0]')", D::MySQL, D::PostgreSQL, true,
             "SELECT JSON_EXTRACT_PATH(x, 'a', 'b', '0')"},
        Case{"path_function_redshift", "SELECT JSON_EXTRACT(x, '$.a.b[0]')", D::MySQL, D::Redshift, true,
             "SELECT JSON_EXTRACT_PATH_TEXT(x, 'a', 'b', '0')"},
        Case{"arrow_tsql", "SELECT x -> '$.a'", D::MySQL, D::TSQL, true, "SELECT JSON_QUERY(x, '$.a')"},
        Case{"wildcard_tsql", "SELECT JSON_EXTRACT(x, '$.a[*]')", D::MySQL, D::TSQL, true,
             "SELECT ISNULL(JSON_QUERY(x, '$.a'), JSON_VALUE(x, '$.a'))"},
        Case{"quoted_key_tsql", "SELECT JSON_EXTRACT(x, '$[\"a b\"]')", D::MySQL, D::TSQL, true,
             "SELECT ISNULL(JSON_QUERY(x, '$.\"a b\"'), JSON_VALUE(x, '$.\"a b\"'))"},
        Case{"scalar_clickhouse", "SELECT JSON_EXTRACT_SCALAR(x, '$.items[0].id')", D::BigQuery, D::ClickHouse,
             true, "SELECT JSONExtractString(x, 'items', 1, 'id')"},
        // PostgreSQL counts array elements from 0, ClickHouse from 1.
        Case{"text_array_clickhouse", "SELECT x #>> '{a,0}'", D::PostgreSQL, D::ClickHouse, true,
             "SELECT JSONExtract(x, 'a', 1, 'Nullable(String)')"},
        Case{"arrow_text_clickhouse", "SELECT x ->> 'a'", D::PostgreSQL, D::ClickHouse, true,
             "SELECT JSONExtract(x, 'a', 'Nullable(String)')"},
        Case{"get_path_snowflake", "SELECT JSON_EXTRACT(x, '$.a.b')", D::MySQL, D::Snowflake, true,
             "SELECT GET_PATH(PARSE_JSON(x), 'a.b')"},
        // GET_PATH has no wildcard: dropping [*] would read another value.
        Case{"wildcard_snowflake_refused", "SELECT JSON_EXTRACT(x, '$.a[*].b')", D::MySQL, D::Snowflake, true,
             "Unsupported: JSON paths with the [*] wildcard are not supported is not supported in snowflake"},
        Case{"json_value_snowflake", "SELECT JSON_VALUE(x, '$')", D::Trino, D::Snowflake, true,
             "SELECT GET_PATH(PARSE_JSON(x), '$')"},
        // JSON_VALUE gives the text of a scalar: DuckDB's ->> (not ->, which keeps a string's quotes).
        Case{"json_value_duckdb", "SELECT JSON_VALUE(x, '$.a'), JSON_QUERY(x, '$.a')", D::Trino, D::DuckDB, true,
             "SELECT x ->> '$.a', x -> '$.a'"},
        Case{"scalar_duckdb", "SELECT JSON_EXTRACT_SCALAR(x, '$.a')", D::BigQuery, D::DuckDB, true,
             "SELECT x ->> '$.a'"},
        Case{"column_path_kept_clickhouse", "SELECT JSON_EXTRACT_SCALAR(x, p), JSON_EXTRACT_SCALAR(x, 0)",
             D::BigQuery, D::ClickHouse, true, "SELECT JSONExtractString(x, p), JSONExtractString(x, 0)"},
        Case{"postgres_arrow_kept", "SELECT x -> 'a'", D::PostgreSQL, D::PostgreSQL, true, "SELECT x -> 'a'"}));

// DATEADD takes one unit at a time, so an interval becomes nested calls with the largest unit
// innermost, applied first. Its count is a 32-bit integer: 3000000000 seconds is split into 833333
// hours and 20 minutes, but that many days has no larger unit to move into and is refused. A DATE
// is widened to DATETIME2 first, since DATEADD cannot add hours to a DATE. On a TIME whole days
// change nothing and vanish, leaving 90 minutes as 1 hour and 30 minutes. Subtraction negates each
// part.
INSTANTIATE_TEST_SUITE_P(
    PostgresIntervals, KeepsMeaning,
    ::testing::Values(
        Case{"day_and_hours", "SELECT CAST(c AS TIMESTAMP) + INTERVAL '1 day 2 hours'", D::PostgreSQL, D::TSQL,
             true, "SELECT DATEADD(HOUR, 2, DATEADD(DAY, 1, CAST(c AS DATETIME2)))"},
        Case{"subtracted", "SELECT CAST(c AS TIMESTAMP) - INTERVAL '1 month 1 second'", D::PostgreSQL, D::TSQL,
             true, "SELECT DATEADD(SECOND, -1, DATEADD(MONTH, -1, CAST(c AS DATETIME2)))"},
        Case{"date_widened", "SELECT DATE '2024-01-01' + INTERVAL '1 day 2 hours'", D::PostgreSQL, D::TSQL, true,
             "SELECT DATEADD(HOUR, 2, DATEADD(DAY, 1, CAST(CAST('2024-01-01' AS DATE) AS DATETIME2)))"},
        Case{"time_of_day", "SELECT CAST(t AS TIME) + INTERVAL '1 day 90 minutes'", D::PostgreSQL, D::TSQL, true,
             "SELECT DATEADD(MINUTE, 30, DATEADD(HOUR, 1, CAST(t AS TIME)))"},
        Case{"time_whole_days", "SELECT CAST(t AS TIME) + INTERVAL '3 days'", D::PostgreSQL, D::TSQL, true,
             "SELECT CAST(t AS TIME)"},
        Case{"unknown_operand_raise", "SELECT x + INTERVAL '1 day 2 hours'", D::PostgreSQL, D::TSQL, true,
             "Unsupported: compound PostgreSQL interval arithmetic with an unresolved operand type is not "
             "supported in tsql"},
        Case{"unknown_operand_lenient", "SELECT x + INTERVAL '1 day 2 hours'", D::PostgreSQL, D::TSQL, false,
             "SELECT DATEADD(HOUR, 2, DATEADD(DAY, 1, x))"},
        Case{"wide_seconds", "SELECT CAST(c AS TIMESTAMP) + INTERVAL '3000000000 seconds'", D::PostgreSQL,
             D::TSQL, true, "SELECT DATEADD(MINUTE, 20, DATEADD(HOUR, 833333, CAST(c AS DATETIME2)))"},
        Case{"wide_days_refused", "SELECT CAST(c AS TIMESTAMP) + INTERVAL '3000000000 days'", D::PostgreSQL,
             D::TSQL, true,
             "Unsupported: PostgreSQL interval exceeds the DATEADD integer range is not supported in tsql"},
        Case{"infinity_refused", "SELECT CAST(c AS TIMESTAMP) + INTERVAL 'infinity'", D::PostgreSQL, D::TSQL, true,
             "Unsupported: PostgreSQL interval literal cannot be represented safely is not supported in tsql"},
        Case{"unreadable_refused", "SELECT CAST(c AS TIMESTAMP) + INTERVAL '12:60'", D::PostgreSQL, D::TSQL, true,
             "Unsupported: PostgreSQL interval literal cannot be represented safely is not supported in tsql"}));

// BETWEEN needs its lower bound first, so SYMMETRIC is tried in both orders: 5 fails BETWEEN 10
// AND 1 but passes BETWEEN 1 AND 10. The negated form joins the two with AND, as 5 would otherwise
// pass through the first half. In the truth tests the COALESCE default stands for a NULL x: IS
// TRUE falls back to FALSE, IS NOT FALSE to TRUE, so the result is never NULL. Snowflake replaces
// every match, while PostgreSQL stops at the first unless given 'g'.
INSTANTIATE_TEST_SUITE_P(
    Residual, KeepsMeaning,
    ::testing::Values(
        Case{"between_symmetric_mysql", "SELECT x BETWEEN SYMMETRIC 10 AND 1, x NOT BETWEEN SYMMETRIC 10 AND 1",
             D::PostgreSQL, D::MySQL, true,
             "SELECT (x BETWEEN 10 AND 1 OR x BETWEEN 1 AND 10), (x NOT BETWEEN 10 AND 1 AND x NOT BETWEEN 1 AND "
             "10)"},
        Case{"between_symmetric_postgres", "SELECT x BETWEEN SYMMETRIC 10 AND 1", D::PostgreSQL, D::PostgreSQL,
             true, "SELECT x BETWEEN SYMMETRIC 10 AND 1"},
        Case{"between_asymmetric_mysql", "SELECT x BETWEEN ASYMMETRIC 1 AND 10", D::PostgreSQL, D::MySQL, true,
             "SELECT x BETWEEN 1 AND 10"},
        // NULL is neither TRUE nor FALSE: the rewrite keeps that.
        Case{"truth_tests_presto", "SELECT x IS TRUE, x IS NOT TRUE, x IS FALSE, x IS NOT FALSE", D::PostgreSQL,
             D::Presto, true,
             "SELECT COALESCE(x, FALSE), NOT COALESCE(x, FALSE), NOT COALESCE(x, TRUE), COALESCE(x, TRUE)"},
        Case{"is_not_false_redshift", "SELECT x IS NOT FALSE", D::PostgreSQL, D::Redshift, true,
             "SELECT NOT x IS FALSE"},
        Case{"ilike_doris", "SELECT a ILIKE 'x%' ESCAPE '!'", D::PostgreSQL, D::Doris, true,
             "SELECT LOWER(a) LIKE LOWER('x%') ESCAPE '!'"},
        Case{"regexp_replace_global", "SELECT REGEXP_REPLACE(s, 'a', 'b')", D::Snowflake, D::PostgreSQL, true,
             "SELECT REGEXP_REPLACE(s, 'a', 'b', 'g')"},
        Case{"regexp_replace_bigquery_kept", "SELECT REGEXP_REPLACE(s, 'a', 'b')", D::BigQuery, D::PostgreSQL,
             true, "SELECT REGEXP_REPLACE(s, 'a', 'b')"},
        Case{"start_transaction_trino", "BEGIN TRANSACTION", D::PostgreSQL, D::Trino, true,
             "START TRANSACTION"},
        Case{"trim_position_clickhouse", "SELECT TRIM('x' FROM s)", D::PostgreSQL, D::ClickHouse, true,
             "SELECT TRIM(BOTH 'x' FROM s)"}));

// Without ROUND, 1.7 would become 1 in T-SQL and not PostgreSQL's 2; the column c has no known
// type and gets no ROUND. Defaults that differ are written out: a bare DECIMAL is (18, 3) in
// DuckDB, and a bare CHAR in a MySQL cast has no length limit, whereas PostgreSQL would take it as
// one character, hence TEXT. A format cast goes through STRPTIME, which gives a timestamp, so the
// outer cast to DATE is needed; SAFE_CAST uses the TRY_ form to give NULL on bad input.
INSTANTIATE_TEST_SUITE_P(
    Casts, KeepsMeaning,
    ::testing::Values(
        // PostgreSQL rounds a float cast to an integer, T-SQL truncates.
        Case{"float_to_int_tsql", "SELECT CAST(1.7::FLOAT AS INT), CAST(c AS INT)", D::PostgreSQL, D::TSQL, true,
             "SELECT CAST(ROUND(CAST(1.7 AS FLOAT), 0) AS INTEGER), CAST(c AS INTEGER)"},
        Case{"null_unknown_tsql", "SELECT NULL::unknown", D::PostgreSQL, D::TSQL, true, "SELECT NULL"},
        // Spark's CAST gives NULL on bad input.
        Case{"lenient_duckdb", "SELECT CAST(s AS INT)", D::Spark, D::DuckDB, true, "SELECT TRY_CAST(s AS INT)"},
        Case{"lenient_bigquery_datetime", "SELECT CAST(s AS TIMESTAMP)", D::Spark, D::BigQuery, true,
             "SELECT CAST(s AS DATETIME)"},
        Case{"hive_varchar_databricks", "SELECT CAST(s AS VARCHAR(10))", D::Hive, D::Databricks, true,
             "SELECT TRY_CAST(s AS STRING)"},
        Case{"duckdb_decimal_default", "SELECT CAST(x AS DECIMAL)", D::DuckDB, D::PostgreSQL, true,
             "SELECT CAST(x AS DECIMAL(18, 3))"},
        Case{"mysql_char_postgres", "SELECT CAST(x AS CHAR), CAST(x AS CHAR(3))", D::MySQL, D::PostgreSQL, true,
             "SELECT CAST(x AS TEXT), CAST(x AS CHAR(3))"},
        Case{"timestamptz_mysql", "SELECT CAST(x AS TIMESTAMP WITH TIME ZONE)", D::PostgreSQL, D::MySQL, true,
             "SELECT TIMESTAMP(x)"},
        Case{"format_duckdb", "SELECT CAST(s AS DATE FORMAT 'YYYY-MM-DD')", D::BigQuery, D::DuckDB, true,
             "SELECT CAST(STRPTIME(s, '%Y-%m-%d') AS DATE)"},
        Case{"safe_format_duckdb", "SELECT SAFE_CAST(s AS DATE FORMAT 'YYYY-MM-DD')", D::BigQuery, D::DuckDB, true,
             "SELECT CAST(TRY_STRPTIME(s, '%Y-%m-%d') AS DATE)"}));

// The # of a T-SQL name is the only sign that a table is temporary. Where the table is created it
// turns into TEMPORARY; in INSERT, DROP and FROM it is simply removed, and both must give the same
// name or later statements would miss the table. LIKE copies columns and no rows, which the
// targets without it express as a query cut to zero rows with LIMIT 0 or TOP 0. In the view case
// the column list wins over an alias in the query, so y AS z becomes y AS b.
INSTANTIATE_TEST_SUITE_P(
    Statements, KeepsMeaning,
    ::testing::Values(
        Case{"select_into_temp_duckdb", "SELECT * INTO #tmp FROM t", D::TSQL, D::DuckDB, true,
             "CREATE TEMPORARY TABLE tmp AS SELECT * FROM t"},
        // The schema stays: without it another table would be created.
        Case{"select_into_schema_snowflake", "SELECT * INTO dbo.t2 FROM t", D::TSQL, D::Snowflake, true,
             "CREATE TABLE dbo.t2 AS SELECT * FROM t"},
        Case{"select_into_temp_postgres", "SELECT * INTO #tmp FROM t", D::TSQL, D::PostgreSQL, true,
             "SELECT * INTO TEMPORARY tmp FROM t"},
        Case{"insert_temp_postgres", "INSERT INTO ##g VALUES (1)", D::TSQL, D::PostgreSQL, true,
             "INSERT INTO g VALUES (1)"},
        Case{"temp_names_postgres", "DROP TABLE #a, b", D::TSQL, D::PostgreSQL, true, "DROP TABLE a, b"},
        Case{"temp_create_postgres", "CREATE TABLE #t (x INT)", D::TSQL, D::PostgreSQL, true,
             "CREATE TEMPORARY TABLE t (x INT)"},
        Case{"temp_reference_postgres", "SELECT * FROM #t", D::TSQL, D::PostgreSQL, true, "SELECT * FROM t"},
        Case{"like_duckdb", "CREATE TABLE t (LIKE s)", D::PostgreSQL, D::DuckDB, true,
             "CREATE TABLE t AS SELECT * FROM s LIMIT 0"},
        Case{"like_tsql", "CREATE TABLE t (LIKE s)", D::PostgreSQL, D::TSQL, true,
             "SELECT TOP 0 * INTO t FROM s AS temp"},
        Case{"like_clickhouse", "CREATE TABLE t (LIKE s)", D::PostgreSQL, D::ClickHouse, true,
             "CREATE TABLE t AS s"},
        Case{"values_cte_duckdb", "WITH v AS (VALUES (1, 2)) SELECT * FROM v", D::PostgreSQL, D::DuckDB, true,
             "WITH v AS (SELECT * FROM (VALUES (1, 2)) _values) SELECT * FROM v"},
        Case{"values_cte_trino_kept", "WITH v AS (VALUES (1, 2)) SELECT * FROM v", D::PostgreSQL, D::Trino, true,
             "WITH v AS (VALUES (1, 2)) SELECT * FROM v"},
        // Trino has no view column list: the names go onto the outputs.
        Case{"view_columns_trino", "CREATE VIEW v (a, b) AS SELECT x, y AS z FROM t", D::PostgreSQL, D::Trino,
             true, "CREATE VIEW v AS SELECT x AS a, y AS b FROM t"}));

// The series runs from 1 to the longest array and is cross joined with the elements and their
// positions; WHERE then keeps equal positions. For ARRAY[1, 2] the pairs (1, 1) and (2, 2) stay,
// and (1, 2) and (2, 1) go. The second half of the WHERE is for rows past the end of a shorter
// array: they are kept once, beside its last element, and IF turns the value into NULL because the
// positions differ. With a single array no row gets there.
INSTANTIATE_TEST_SUITE_P(
    UnnestProjections, KeepsMeaning,
    ::testing::Values(
        Case{"trino", "SELECT UNNEST(ARRAY[1, 2]) AS x", D::PostgreSQL, D::Trino, true,
             "SELECT IF(_u.pos = _u_2.pos_2, _u_2.x) AS x FROM UNNEST(SEQUENCE(1, GREATEST(CARDINALITY(ARRAY[1, "
             "2])))) AS _u(pos) CROSS JOIN UNNEST(ARRAY[1, 2]) WITH ORDINALITY AS _u_2(x, pos_2) WHERE _u.pos = "
             "_u_2.pos_2 OR (_u.pos > CARDINALITY(ARRAY[1, 2]) AND _u_2.pos_2 = CARDINALITY(ARRAY[1, 2]))"},
        // A user column named pos is not taken for the series position.
        Case{"name_collision", "SELECT UNNEST(a), pos FROM t", D::PostgreSQL, D::Trino, true,
             "SELECT IF(_u.pos_1 = _u_2.pos_2, _u_2.col) AS col, pos FROM t CROSS JOIN UNNEST(SEQUENCE(1, "
             "GREATEST(CARDINALITY(a)))) AS _u(pos_1) CROSS JOIN UNNEST(a) WITH ORDINALITY AS _u_2(col, pos_2) "
             "WHERE _u.pos_1 = _u_2.pos_2 OR (_u.pos_1 > CARDINALITY(a) AND _u_2.pos_2 = CARDINALITY(a))"},
        Case{"mysql_left", "SELECT UNNEST(a) AS x", D::PostgreSQL, D::MySQL, true, "SELECT UNNEST(a) AS x"}));
// clang-format on

}  // namespace
}  // namespace tarnwick
