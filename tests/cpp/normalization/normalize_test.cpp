// Cross-dialect normalization through transpile: the driver's own rewrites,
// the operator actions, the HANA DUMMY rewrite, the refusals under raise,
// and the routing of the nodes the category normalizers will see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "generator/core/generator.h"
#include "normalization/aggregates.h"
#include "normalization/categories.h"
#include "normalization/collections.h"
#include "normalization/normalize.h"
#include "normalization/routing.h"
#include "normalization/scalar_dispatch.h"
#include "normalization/temporal.h"
#include "support/support.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using test_support::parse_expr;

using D = DialectType;
using L = ErrorLevel;

// Each statement of `sql` read as `read`, normalized for `write` (strict
// under raise and immediate) and written for `write`, joined by ";\n"; or
// the first error's text.
std::string transpiled(std::string_view sql, D read, D write, L level,
                       ComplexityGuardOptions limits = ComplexityGuardOptions{}) {
  auto parsed = parse_sql(dialect_of_type(read), sql, limits);
  if (!parsed.ok()) return parsed.error().to_string();
  std::string out;
  for (Expression& statement : *parsed) {
    auto n = normalize_between_dialects(std::move(statement), read, write, level >= L::Raise,
                                        limits.max_ast_nodes);
    if (!n.ok()) return n.error().to_string();
    auto text = generate_sql(dialect_of_type(write), *n);
    if (!text.ok()) return text.error().to_string();
    if (!out.empty()) out += ";\n";
    out += *text;
  }
  return out;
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

class Normalizes : public ::testing::TestWithParam<Case> {};

TEST_P(Normalizes, WritesTheSourceMeaning) {
  const Case& c = GetParam();
  EXPECT_EQ(transpiled(c.sql, c.read, c.write, c.level), c.expected) << c.sql;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Normalization, Normalizes,
    ::testing::Values(
        // BigQuery's zero-based subscripts.
        Case{"offset_duckdb", "SELECT arr[OFFSET(i)], arr[OFFSET(0)], arr[ORDINAL(2)], arr[0]", D::BigQuery, D::DuckDB,
             L::Raise, "SELECT arr[i + 1], arr[1], arr[2], arr[1]"},
        Case{"safe_offset_trino", "SELECT arr[SAFE_OFFSET(0)]", D::BigQuery, D::Trino, L::Raise,
             "SELECT ELEMENT_AT(arr, 1)"},
        Case{"safe_offset_duckdb", "SELECT arr[SAFE_OFFSET(0)]", D::BigQuery, D::DuckDB, L::Raise, "SELECT arr[1]"},
        Case{"offset_of_text_kept", "SELECT arr[OFFSET('a')]", D::BigQuery, D::DuckDB, L::Raise,
             "SELECT arr[OFFSET('a')]"},
        // Folding, division forms.
        Case{"is_not_false_snowflake", "SELECT TRUE IS NOT FALSE", D::Snowflake, D::Snowflake, L::Raise, "SELECT TRUE"},
        Case{"generic_division_tsql", "SELECT a / b", D::Generic, D::TSQL, L::Raise, "SELECT CAST(a AS FLOAT) / b"},
        Case{"mysql_division_postgres", "SELECT a / b", D::MySQL, D::PostgreSQL, L::Raise,
             "SELECT CAST(a AS DOUBLE PRECISION) / NULLIF(b, 0)"},
        Case{"mysql_division_sqlite", "SELECT a / b", D::MySQL, D::SQLite, L::Raise, "SELECT CAST(a AS REAL) / b"},
        Case{"mysql_division_bigquery", "SELECT a / b", D::MySQL, D::BigQuery, L::Raise, "SELECT a / NULLIF(b, 0)"},
        Case{"mysql_division_tsql", "SELECT a / b", D::MySQL, D::TSQL, L::Raise,
             "SELECT CAST(a AS FLOAT) / NULLIF(b, 0)"},
        // Fabric divides integers, and fails on a zero divisor, as T-SQL does.
        Case{"mysql_division_fabric", "SELECT a / b", D::MySQL, D::Fabric, L::Raise,
             "SELECT CAST(a AS FLOAT) / NULLIF(b, 0)"},
        Case{"duckdb_division_fabric", "SELECT a / b", D::DuckDB, D::Fabric, L::Raise,
             "SELECT CAST(a AS FLOAT) / NULLIF(b, 0)"},
        Case{"generic_division_fabric", "SELECT a / b", D::Generic, D::Fabric, L::Raise,
             "SELECT CAST(a AS FLOAT) / b"},
        Case{"mysql_nullif_kept", "SELECT a / nullif(b, 0)", D::MySQL, D::PostgreSQL, L::Raise,
             "SELECT a / NULLIF(b, 0)"},
        // DuckDB divides by zero to an infinity; its own division stays.
        Case{"mysql_division_duckdb", "SELECT a / b", D::MySQL, D::DuckDB, L::Raise, "SELECT a / NULLIF(b, 0)"},
        Case{"duckdb_division_same_pair", "SELECT a / b", D::DuckDB, D::DuckDB, L::Raise, "SELECT a / b"},
        Case{"div_function_duckdb", "SELECT div(7, 2), div(1 - 8, 2), div(20, 3 + 1)", D::PostgreSQL, D::DuckDB,
             L::Raise, "SELECT CAST(7 // 2 AS DECIMAL), CAST((1 - 8) // 2 AS DECIMAL), CAST(20 // (3 + 1) AS DECIMAL)"},
        // Of decimals (or operands of unknown type) DuckDB's // divides
        // exactly: the quotient is taken of a multiple of the divisor.
        Case{"div_function_duckdb_decimals", "SELECT div(score, id), div(7.5, 2)", D::PostgreSQL, D::DuckDB, L::Raise,
             "SELECT CAST(ROUND((score - score % id) // id) AS DECIMAL(18, 3)), "
             "CAST(ROUND((7.5 - 7.5 % 2) // 2) AS DECIMAL(18, 3))"},
        // MySQL's DIV operator binds like /: compound operands keep their grouping.
        Case{"div_function_mysql", "SELECT div(-7, 2), div(a + 1, b), div(c, d)", D::PostgreSQL, D::MySQL,
             L::Raise, "SELECT (-7) DIV 2, (a + 1) DIV b, c DIV d"},
        Case{"clickhouse_unknown_raise", "SELECT a / b", D::PostgreSQL, D::ClickHouse, L::Raise,
             "Unsupported: postgresql division with unresolved operand types cannot be preserved for ClickHouse is "
             "not supported in clickhouse"},
        Case{"clickhouse_unknown_lenient", "SELECT a / b", D::PostgreSQL, D::ClickHouse, L::Ignore, "SELECT a / b"},
        Case{"clickhouse_integers", "SELECT 7 / 2", D::PostgreSQL, D::ClickHouse, L::Ignore,
             "SELECT intDiv(CAST(7 AS Nullable(Int32)), CAST(2 AS Nullable(Int32)))"},
        Case{"clickhouse_decimal_raise", "SELECT 1.5 / 2", D::TSQL, D::ClickHouse, L::Raise,
             "Unsupported: tsql decimal division precision, scale, rounding, and overflow semantics cannot be "
             "preserved for ClickHouse is not supported in clickhouse"},
        Case{"safe_divide_duckdb", "SELECT SAFE_DIVIDE(a + 1, b)", D::BigQuery, D::DuckDB, L::Raise,
             "SELECT CASE WHEN b <> 0 THEN (a + 1) / b ELSE NULL END"},
        // Regular expressions.
        Case{"trino_replace_global", "SELECT REGEXP_REPLACE(s, 'x')", D::Trino, D::DuckDB, L::Raise,
             "SELECT REGEXP_REPLACE(s, 'x', '', 'g')"},
        Case{"trino_replace_references", "SELECT REGEXP_REPLACE(s, '(a)', '$1$1')", D::Trino, D::DuckDB, L::Raise,
             "SELECT REGEXP_REPLACE(s, '(a)', '\\1\\1', 'g')"},
        Case{"trino_replace_multi_digit", "SELECT REGEXP_REPLACE(s, 'x', '$12')", D::Trino, D::DuckDB, L::Ignore,
             "Unsupported: DuckDB REGEXP_REPLACE does not support multi-digit capture references is not supported "
             "in duckdb"},
        Case{"trino_extract_first", "SELECT REGEXP_EXTRACT(s, '(a)(b)', 2)", D::Trino, D::DuckDB, L::Raise,
             "SELECT ARRAY_EXTRACT(REGEXP_EXTRACT_ALL(s, '(a)(b)', 2), 1)"},
        Case{"snowflake_replace_position", "SELECT REGEXP_REPLACE(s, p, r, 3, 1)", D::Snowflake, D::DuckDB,
             L::Raise, "SELECT SUBSTRING(s, 1, 2) || REGEXP_REPLACE(SUBSTRING(s, 3), p, r)"},
        Case{"snowflake_replace_all", "SELECT REGEXP_REPLACE(s, p, r, 1, 0)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT REGEXP_REPLACE(s, p, r, 'g')"},
        // A column position is kept, not dropped; every match from it on is replaced.
        Case{"snowflake_replace_column_position", "SELECT REGEXP_REPLACE(s, p, r, c)", D::Snowflake, D::DuckDB,
             L::Raise, "SELECT SUBSTRING(s, 1, c - 1) || REGEXP_REPLACE(SUBSTRING(s, c), p, r, 'g')"},
        Case{"snowflake_replace_occurrence_refused", "SELECT REGEXP_REPLACE(s, p, r, 1, 2)", D::Snowflake,
             D::DuckDB, L::Raise,
             "Unsupported: Snowflake REGEXP_REPLACE of an occurrence other than 0 or 1 cannot be preserved is not "
             "supported in duckdb"},
        Case{"snowflake_substr_occurrence", "SELECT REGEXP_SUBSTR(s, p, 1, 2)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT ARRAY_EXTRACT(REGEXP_EXTRACT_ALL(s, p), 2)"},
        Case{"snowflake_substr_position", "SELECT REGEXP_SUBSTR(s, p, 2)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT REGEXP_EXTRACT(NULLIF(SUBSTRING(s, 2), ''), p)"},
        // Five arguments keep the position and occurrence.
        Case{"snowflake_substr_five", "SELECT REGEXP_SUBSTR(s, p, 2, 3, 'c')", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT ARRAY_EXTRACT(REGEXP_EXTRACT_ALL(NULLIF(SUBSTRING(s, 2), ''), p), 3)"},
        Case{"snowflake_substr_five_refused", "SELECT REGEXP_SUBSTR(s, p, 1, 1, 'm')", D::Snowflake, D::DuckDB,
             L::Raise,
             "Unsupported: Snowflake REGEXP_SUBSTR with these regular-expression parameters cannot be preserved is "
             "not supported in duckdb"},
        Case{"snowflake_group_zero", "SELECT REGEXP_SUBSTR(s, p, 1, 1, 'e', 0)", D::Snowflake, D::Snowflake,
             L::Raise, "SELECT REGEXP_SUBSTR(s, p, 1, 1, 'e')"},
        Case{"snowflake_like_clickhouse", "SELECT REGEXP_LIKE(a, 'x', 'i')", D::Snowflake, D::ClickHouse, L::Raise,
             "SELECT match(a, '(?i-s)^(x)$')"},
        Case{"snowflake_like_parameter_refused", "SELECT REGEXP_LIKE(a, 'x', 'q')", D::Snowflake, D::ClickHouse,
             L::Raise,
             "Unsupported: Snowflake REGEXP_LIKE parameter `q` cannot be preserved is not supported in clickhouse"},
        Case{"postgres_match_duckdb", "SELECT a ~ 'x+'", D::PostgreSQL, D::DuckDB, L::Raise,
             "SELECT REGEXP_MATCHES(a, 'x+')"},
        // PATINDEX reads a LIKE pattern: a pattern without operators is found
        // anywhere; one with operators is refused.
        Case{"postgres_match_tsql", "SELECT a ~ 'x_1'", D::PostgreSQL, D::TSQL, L::Ignore,
             "SELECT PATINDEX('%x[_]1%', a) > 0"},
        Case{"postgres_imatch_tsql", "SELECT a ~* 'x'", D::PostgreSQL, D::TSQL, L::Ignore,
             "SELECT PATINDEX(LOWER('%x%'), LOWER(a)) > 0"},
        Case{"postgres_not_similar_tsql", "SELECT a NOT SIMILAR TO 'ab%'", D::PostgreSQL, D::TSQL, L::Ignore,
             "SELECT NOT a LIKE 'ab%'"},
        Case{"bigquery_extract_all_snowflake", "SELECT REGEXP_EXTRACT_ALL(a, '(a+)b')", D::BigQuery, D::Snowflake,
             L::Raise, "SELECT REGEXP_SUBSTR_ALL(a, '(a+)b', 1, 1, 'c', 1)"},
        // XOR, ANY, parameters.
        Case{"xor_postgres", "SELECT a XOR b", D::MySQL, D::PostgreSQL, L::Raise,
             "SELECT (a AND (NOT b)) OR ((NOT a) AND b)"},
        Case{"xor_snowflake", "SELECT a XOR b", D::MySQL, D::Snowflake, L::Raise, "SELECT BOOLXOR(a, b)"},
        Case{"xor_mysql_kept", "SELECT a XOR b", D::MySQL, D::MySQL, L::Raise, "SELECT a XOR b"},
        Case{"any_spark", "SELECT 5 = ANY(arr)", D::PostgreSQL, D::Spark, L::Raise, "SELECT EXISTS(arr, x -> 5 = x)"},
        // The lambda's parameter does not capture the compared column x.
        Case{"any_spark_named_apart", "SELECT x = ANY(arr)", D::PostgreSQL, D::Spark, L::Raise,
             "SELECT EXISTS(arr, x_1 -> x = x_1)"},
        Case{"any_subquery_kept", "SELECT 5 = ANY(SELECT a FROM t)", D::PostgreSQL, D::Spark, L::Raise,
             "SELECT 5 = ANY (SELECT a FROM t)"},
        // NULL ordering.
        Case{"nulls_postgres_bigquery", "SELECT a FROM t ORDER BY a", D::PostgreSQL, D::BigQuery, L::Raise,
             "SELECT a FROM t ORDER BY a NULLS LAST"},
        Case{"nulls_duckdb_postgres_asc", "SELECT a FROM t ORDER BY a", D::DuckDB, D::PostgreSQL, L::Raise,
             "SELECT a FROM t ORDER BY a"},
        Case{"nulls_duckdb_postgres_desc", "SELECT a FROM t ORDER BY a DESC", D::DuckDB, D::PostgreSQL, L::Raise,
             "SELECT a FROM t ORDER BY a DESC NULLS LAST"},
        // MySQL has no NULLS FIRST/LAST: a sort key keeps the placement.
        Case{"nulls_postgres_mysql", "SELECT a FROM t ORDER BY a", D::PostgreSQL, D::MySQL, L::Raise,
             "SELECT a FROM t ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END, a"},
        Case{"nulls_first_desc_mysql", "SELECT a FROM t ORDER BY a DESC NULLS FIRST", D::MySQL, D::MySQL, L::Raise,
             "SELECT a FROM t ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END DESC, a DESC"},
        Case{"mysql_order_kept", "SELECT a FROM t ORDER BY a DESC, b", D::MySQL, D::MySQL, L::Raise,
             "SELECT a FROM t ORDER BY a DESC, b"},
        Case{"nulls_mysql_default_kept", "SELECT a FROM t ORDER BY a NULLS FIRST", D::PostgreSQL, D::MySQL, L::Raise,
             "SELECT a FROM t ORDER BY a"},
        // BigQuery escapes are read once: an escaped backslash before n stays
        // a backslash; \n and \t are a line break and a tab.
        Case{"bigquery_escapes", "SELECT 'a\\\\nb', 'c\\td', 'e\\nf'", D::BigQuery, D::PostgreSQL, L::Raise,
             "SELECT 'a\\nb', 'c\td', 'e\nf'"},
        // HANA's DUMMY relation.
        Case{"hana_dummy_postgres", "SELECT 1 FROM DUMMY", D::Hana, D::PostgreSQL, L::Raise,
             "SELECT 1 FROM (SELECT 'X' AS DUMMY) AS DUMMY"},
        Case{"hana_sys_dummy_alias", "SELECT 1 FROM sys.dummy AS d", D::Hana, D::DuckDB, L::Raise,
             "SELECT 1 FROM (SELECT 'X' AS DUMMY) AS d"},
        Case{"hana_dummy_snowflake", "SELECT 1 FROM DUMMY", D::Hana, D::Snowflake, L::Ignore,
             "Unsupported: HANA DUMMY relation with no verified target mapping is not supported in snowflake"},
        Case{"hana_dummy_cte_hides", "WITH dummy AS (SELECT 1 AS a) SELECT a FROM dummy", D::Hana, D::PostgreSQL,
             L::Raise, "WITH dummy AS (SELECT 1 AS a) SELECT a FROM dummy"},
        Case{"hana_dummy_before_later_cte", "WITH a AS (SELECT * FROM DUMMY), dummy AS (SELECT 1) SELECT 1",
             D::Hana, D::PostgreSQL, L::Raise,
             "WITH a AS (SELECT * FROM (SELECT 'X' AS DUMMY) AS DUMMY), dummy AS (SELECT 1) SELECT 1"},
        Case{"hana_dummy_other_schema", "SELECT 1 FROM other.DUMMY", D::Hana, D::PostgreSQL, L::Raise,
             "SELECT 1 FROM other.DUMMY"},
        Case{"hana_sys_dummy_column", "SELECT SYS.DUMMY.DUMMY FROM SYS.DUMMY", D::Hana, D::PostgreSQL, L::Ignore,
             "Unsupported: Schema-qualified HANA DUMMY columns require an explicit table alias is not supported in "
             "postgresql"},
        Case{"hana_to_hana_kept", "SELECT 1 FROM DUMMY", D::Hana, D::Hana, L::Raise, "SELECT 1 FROM DUMMY"},
        // Pair rules of the driver.
        Case{"positional_structs_duckdb", "SELECT CAST([STRUCT(1, 'a'), STRUCT(2, 'b')] AS ARRAY<STRUCT<x INT64, y STRING>>)",
             D::BigQuery, D::DuckDB, L::Raise, "SELECT CAST([ROW(1, 'a'), ROW(2, 'b')] AS STRUCT(x BIGINT, y TEXT)[])"},
        Case{"select_as_struct_duckdb", "SELECT AS STRUCT 1, b AS c, t.d FROM t", D::BigQuery, D::DuckDB, L::Raise,
             "SELECT {'_0': 1, 'c': b, 'd': t.d} FROM t"},
        Case{"dotted_create_table", "CREATE TABLE `proj.ds.t` (a INT64)", D::BigQuery, D::PostgreSQL, L::Raise,
             "CREATE TABLE \"proj\".\"ds\".\"t\" (a BIGINT)"},
        Case{"dotted_four_parts_kept", "CREATE TABLE `a.b.c.d` (a INT64)", D::BigQuery, D::PostgreSQL, L::Raise,
             "CREATE TABLE \"a.b.c.d\" (a BIGINT)"},
        Case{"tsql_variable_spark", "SELECT @v", D::TSQL, D::Spark, L::Raise, "SELECT ${v}"},
        // SET @v names a Spark configuration variable without the @; Hive keeps the statement.
        Case{"tsql_set_spark", "SET @v = 1", D::TSQL, D::Spark, L::Raise, "SET v = 1"},
        Case{"tsql_set_several_databricks", "SET @v = 1, @@w = @x", D::TSQL, D::Databricks, L::Raise,
             "SET v = 1, w = ${x}"},
        Case{"tsql_set_hive_kept", "SET @v = 1", D::TSQL, D::Hive, L::Raise, "SET @v = 1"},
        // An aliased EXPLODE join is a lateral view; one followed by another join stays.
        Case{"explode_join_hive", "SELECT u.x FROM t CROSS JOIN EXPLODE(t.arr) AS u(x) CROSS JOIN EXPLODE(t.b) AS v(y)",
             D::Spark, D::Hive, L::Raise,
             "SELECT u.x FROM t LATERAL VIEW EXPLODE(t.arr) u AS x LATERAL VIEW EXPLODE(t.b) v AS y"},
        Case{"explode_join_before_join_kept", "SELECT * FROM t CROSS JOIN EXPLODE(t.arr) AS u(x) JOIN s ON s.k = u.x",
             D::Spark, D::Databricks, L::Raise,
             "SELECT * FROM t CROSS JOIN EXPLODE(t.arr) AS u(x) JOIN s ON s.k = u.x"},
        Case{"bare_explode_join_kept", "SELECT * FROM t CROSS JOIN EXPLODE(t.arr)", D::Spark, D::Hive, L::Raise,
             "SELECT * FROM t CROSS JOIN EXPLODE(t.arr)"},
        // SQLite's series has one column, "value", and no column list.
        Case{"series_columns_sqlite", "SELECT s.n FROM GENERATE_SERIES(1, 3) AS s(n) WHERE n > 1", D::DuckDB,
             D::SQLite, L::Raise, "SELECT s.n FROM (SELECT value AS n FROM GENERATE_SERIES(1, 3)) AS s WHERE n > 1"},
        Case{"series_without_columns_kept", "SELECT * FROM GENERATE_SERIES(1, 3) AS s", D::DuckDB, D::SQLite,
             L::Raise, "SELECT * FROM GENERATE_SERIES(1, 3) AS s"},
        Case{"in_unnest_duckdb", "SELECT x IN UNNEST([1, NULL])", D::BigQuery, D::DuckDB, L::Raise,
             "SELECT CASE WHEN [1, NULL] IS NULL OR ARRAY_LENGTH([1, NULL]) = 0 THEN FALSE WHEN ARRAY_CONTAINS([1, "
             "NULL], x) THEN TRUE WHEN x IS NULL OR ARRAY_LENGTH([1, NULL]) <> LIST_COUNT([1, NULL]) THEN NULL ELSE "
             "FALSE END"},
        Case{"union_gains_distinct_bigquery", "SELECT a UNION SELECT b", D::PostgreSQL, D::BigQuery, L::Raise,
             "SELECT a UNION DISTINCT SELECT b"},
        Case{"union_loses_distinct_postgres", "SELECT a UNION DISTINCT SELECT b", D::BigQuery, D::PostgreSQL,
             L::Raise, "SELECT a UNION SELECT b"},
        Case{"union_all_kept", "SELECT a UNION ALL SELECT b", D::PostgreSQL, D::BigQuery, L::Raise,
             "SELECT a UNION ALL SELECT b"},
        Case{"timestamp_literal_tsql", "SELECT TIMESTAMP '2024-01-01 00:00:00'", D::PostgreSQL, D::TSQL, L::Raise,
             "SELECT CAST('2024-01-01 00:00:00' AS DATETIME2)"},
        Case{"timestamp_literal_same_pair", "SELECT TIMESTAMP '2024-01-01 00:00:00'", D::PostgreSQL, D::PostgreSQL,
             L::Raise, "SELECT CAST('2024-01-01 00:00:00' AS TIMESTAMP)"},
        Case{"create_database_duckdb", "CREATE DATABASE x", D::PostgreSQL, D::DuckDB, L::Raise, "CREATE SCHEMA x"},
        Case{"duckdb_not_is_null", "SELECT NOT x IS NULL", D::DuckDB, D::SQLite, L::Raise, "SELECT NOT x IS NULL"},
        // Schema-qualified calls stay as parsed.
        Case{"qualified_call_kept", "SELECT sch.div(7, 2)", D::PostgreSQL, D::DuckDB, L::Raise,
             "SELECT sch.div(7, 2)"}));
// clang-format on

// The transpile of a statement runs the normalization, under the levels'
// strictness.
TEST(NormalizationInTranspile, RunsForEveryPair) {
  auto run = [](std::string_view sql, D read, D write, L level) {
    TranspileOptions options;
    options.unsupported_level = level;
    auto r = transpile_sql(dialect_of_type(read), sql, dialect_of_type(write), options);
    return r.ok() ? r->front() : r.error().to_string();
  };
  EXPECT_EQ(run("SELECT a / b", D::MySQL, D::PostgreSQL, L::Ignore),
            "SELECT CAST(a AS DOUBLE PRECISION) / NULLIF(b, 0)");
  EXPECT_EQ(run("SELECT 1 FROM DUMMY", D::Hana, D::PostgreSQL, L::Raise),
            "SELECT 1 FROM (SELECT 'X' AS DUMMY) AS DUMMY");
  EXPECT_EQ(run("SELECT TRUE IS NOT FALSE", D::Snowflake, D::Snowflake, L::Raise), "SELECT TRUE");
  EXPECT_EQ(run("SELECT a / b", D::PostgreSQL, D::ClickHouse, L::Raise),
            "Unsupported: postgresql division with unresolved operand types cannot be preserved for "
            "ClickHouse is not "
            "supported in clickhouse");
  EXPECT_EQ(run("SELECT a / b", D::PostgreSQL, D::ClickHouse, L::Ignore), "SELECT a / b");
}

// Without a node limit the copies still count against the default one.
TEST(NormalizationInTranspile, CopiesAreBoundedWithoutANodeLimit) {
  std::string sql = "SELECT a";
  for (int i = 0; i < 30; ++i) sql = "SELECT (" + sql.substr(7) + ") XOR b";
  TranspileOptions options;
  options.limits = ComplexityGuardOptions::unlimited();
  auto r = transpile_sql(dialect_of_type(D::MySQL), sql, dialect_of_type(D::PostgreSQL), options);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().guard, GuardCode::AstBudgetExceeded);
}

// ------------------------------------------------------------ routing

struct RouteCase {
  const char* name;
  const char* sql;
  D read;
  D write;
  const char* rule;
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class Routes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routes, ReachTheNamedRule) {
  const RouteCase& c = GetParam();
  auto e = parse_expr(c.sql, c.read);
  ASSERT_TRUE(e.ok()) << e.error().to_string();
  const NormalizationContext context{false, c.read, c.write, nullptr};
  const Route r = route(*e, context);
  EXPECT_EQ(route_name(r), c.rule);
  // A rule a row reaches is one the pair's list names.
  if (r.category != Category::None) {
    const std::vector<std::string> listed = normalization_rules_of_pair(c.read, c.write);
    EXPECT_NE(std::find(listed.begin(), listed.end(), c.rule), listed.end()) << c.rule;
  }
}

// Each rule of a category table has its own name under its category's
// prefix: the planned rules and messages tell the rules apart.
TEST(Routes, NameEveryRuleOnce) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < scalar_rule_count(); ++i) {
    names.push_back(route_name({Category::Scalar, static_cast<std::uint8_t>(i)}));
    EXPECT_TRUE(names.back().starts_with("scalar.")) << names.back();
  }
  for (std::size_t i = 0; i < temporal_rule_count(); ++i) {
    names.push_back(route_name({Category::Temporal, static_cast<std::uint8_t>(i)}));
    EXPECT_TRUE(names.back().starts_with("temporal.")) << names.back();
  }
  for (std::size_t i = 1; i <= aggregate_action_count(); ++i) {
    names.push_back(route_name({Category::Aggregate, static_cast<std::uint8_t>(i)}));
    EXPECT_TRUE(names.back().starts_with("aggregate.")) << names.back();
  }
  for (std::size_t i = 0; i < collection_action_count(); ++i) {
    names.push_back(route_name({Category::Collection, static_cast<std::uint8_t>(i)}));
    EXPECT_TRUE(names.back().starts_with("collection.")) << names.back();
  }
  const auto add_named = [&names](Category category, std::string_view prefix) {
    for (std::size_t i = 0; i < 256; ++i) {
      std::string name = route_name({category, static_cast<std::uint8_t>(i)});
      if (!name.starts_with(prefix)) break;
      names.push_back(std::move(name));
    }
  };
  add_named(Category::Json, "json.");
  add_named(Category::Operator, "operator.");
  add_named(Category::Type, "type.");
  add_named(Category::Statement, "statement.");
  // Every action of these enums has its name: the first unnamed code is past
  // the last action.
  EXPECT_EQ(route_name({Category::Operator, 0}), "operator.iff_division_branch");
  EXPECT_EQ(route_name({Category::Operator, 32}), "operator.infinity_on_zero_division");
  EXPECT_EQ(route_name({Category::Type, 18}), "type.timestamp_tz_to_timestamp_call");
  EXPECT_EQ(route_name({Category::Statement, 11}), "statement.like_as_source_table");
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a name is used twice";
}

// The list of a pair names each rule once, and only rules whose rows admit
// the pair.
TEST(Routes, ListTheRulesOfThePair) {
  const std::vector<std::string> clickhouse = normalization_rules_of_pair(D::Generic, D::ClickHouse);
  const auto has = [](const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  EXPECT_TRUE(has(clickhouse, "aggregate.stddev_to_stddev_samp"));
  EXPECT_TRUE(has(clickhouse, "scalar.by_name"));
  EXPECT_FALSE(has(clickhouse, "aggregate.bitwise_agg_to_snowflake"));
  EXPECT_FALSE(has(clickhouse, "scalar.bigquery_call"));
  for (const std::string& name : clickhouse) {
    EXPECT_EQ(std::count(clickhouse.begin(), clickhouse.end(), name), 1) << name;
  }
  const std::vector<std::string> bigquery = normalization_rules_of_pair(D::BigQuery, D::DuckDB);
  EXPECT_TRUE(has(bigquery, "scalar.bigquery_call"));
  // A BigQuery call goes to BigQuery's rows only.
  EXPECT_FALSE(has(bigquery, "temporal.generic_date_trunc"));
  // The operator, type, statement and JSON rows are listed too.
  const std::vector<std::string> mysql = normalization_rules_of_pair(D::MySQL, D::PostgreSQL);
  for (std::string_view rule :
       {"operator.null_on_zero_division", "operator.logical_xor", "operator.explicit_nulls_order",
        "type.char_to_text", "json.extract_to_path_function"}) {
    EXPECT_TRUE(has(mysql, rule)) << rule;
  }
  EXPECT_FALSE(has(mysql, "operator.div_function"));
  EXPECT_FALSE(has(mysql, "statement.strip_temp_table_prefix"));
  EXPECT_TRUE(has(normalization_rules_of_pair(D::TSQL, D::PostgreSQL), "statement.strip_temp_table_prefix"));
  // A row whose write side is a field of the target's row is listed where
  // the field is set.
  EXPECT_TRUE(has(normalization_rules_of_pair(D::Snowflake, D::Exasol), "operator.regexp_like_contains"));
  EXPECT_FALSE(
      has(normalization_rules_of_pair(D::Snowflake, D::PostgreSQL), "operator.regexp_like_contains"));
}

struct StatementRouteCase {
  const char* name;
  const char* sql;
  D read;
  D write;
  const char* rule;
};
void PrintTo(const StatementRouteCase& c, std::ostream* os) { *os << c.name; }

class StatementRoutes : public ::testing::TestWithParam<StatementRouteCase> {};

// The statement rows see the statement node itself.
TEST_P(StatementRoutes, ReachTheNamedRule) {
  const StatementRouteCase& c = GetParam();
  auto parsed = parse_sql(c.sql, c.read);
  ASSERT_TRUE(parsed.ok()) << parsed.error().to_string();
  ASSERT_EQ(parsed->size(), 1u);
  const NormalizationContext context{false, c.read, c.write, nullptr};
  EXPECT_EQ(route_name(route(parsed->front(), context)), c.rule);
}

INSTANTIATE_TEST_SUITE_P(
    Normalization, StatementRoutes,
    ::testing::Values(
        StatementRouteCase{"drop_temporary_postgres", "DROP TABLE #t", D::TSQL, D::PostgreSQL,
                           "statement.strip_temp_table_prefix"},
        StatementRouteCase{"drop_temporary_fabric", "DROP TABLE #t", D::TSQL, D::Fabric, "none"},
        StatementRouteCase{"create_like_duckdb", "CREATE TABLE t (LIKE s)", D::PostgreSQL, D::DuckDB,
                           "statement.like_as_select_limit_zero"},
        StatementRouteCase{"create_like_tsql", "CREATE TABLE t (LIKE s)", D::PostgreSQL, D::TSQL,
                           "statement.like_select_top_zero_into"},
        StatementRouteCase{"create_like_mysql", "CREATE TABLE t (LIKE s)", D::PostgreSQL, D::MySQL, "none"},
        StatementRouteCase{"rename_tsql", "ALTER TABLE a RENAME TO b", D::PostgreSQL, D::TSQL,
                           "statement.rename_table_procedure"},
        StatementRouteCase{"set_duckdb", "SET x = 1", D::MySQL, D::DuckDB, "statement.set_variable_kind"},
        StatementRouteCase{"set_names_duckdb", "SET NAMES utf8", D::MySQL, D::DuckDB, "none"}));

INSTANTIATE_TEST_SUITE_P(
    Normalization, Routes,
    ::testing::Values(
        RouteCase{"nvl2_three", "nvl2(a, b, c)", D::Generic, D::DuckDB, "scalar.nvl2"},
        RouteCase{"nvl2_one", "nvl2(a)", D::Generic, D::DuckDB, "none"},
        RouteCase{"trunc_month_trino", "trunc(d, 'MONTH')", D::Snowflake, D::Trino,
                  "temporal.trunc_with_unit"},
        RouteCase{"trunc_digits", "trunc(x, 2)", D::Snowflake, D::Trino, "scalar.by_name"},
        RouteCase{"bigquery_unlisted", "FARM_FINGERPRINT(x)", D::BigQuery, D::DuckDB, "none"},
        RouteCase{"general_listed", "FARM_FINGERPRINT(x)", D::Generic, D::DuckDB, "scalar.by_name"},
        RouteCase{"bigquery_listed", "TIMESTAMP_ADD(x, INTERVAL 1 DAY)", D::BigQuery, D::DuckDB,
                  "scalar.bigquery_call"},
        RouteCase{"date_trunc_any_case", "date_trunc('day', x)", D::Generic, D::MySQL,
                  "temporal.generic_date_trunc"},
        RouteCase{"not_a_listed_name", "Date_Trunc2(x)", D::Generic, D::MySQL, "none"},
        RouteCase{"div_operator", "div(7, 2)", D::PostgreSQL, D::SQLite, "operator.div_function"},
        RouteCase{"div_operator_mysql", "div(7, 2)", D::PostgreSQL, D::MySQL, "operator.div_function"},
        RouteCase{"div_operator_from_generic", "div(7, 2)", D::Generic, D::SQLite, "none"},
        RouteCase{"regexp_count_operator", "REGEXP_COUNT(s, 'a')", D::Snowflake, D::DuckDB,
                  "operator.regexp_count"},
        RouteCase{"regexp_replace_occurrence", "REGEXP_REPLACE(s, 'a', 'b', 1, 2)", D::Snowflake, D::DuckDB,
                  "operator.regexp_replace_occurrence"},
        RouteCase{"regexp_replace_text_flags", "REGEXP_REPLACE(s, 'a', 'b', 'i')", D::Snowflake, D::DuckDB,
                  "none"},
        RouteCase{"regexp_replace_position", "REGEXP_REPLACE(s, 'a', 'b', 2)", D::Snowflake, D::DuckDB,
                  "operator.regexp_replace_drop_position"},
        RouteCase{"regexp_replace_lambda", "REGEXP_REPLACE(s, 'a', x -> x)", D::Trino, D::DuckDB, "none"},
        RouteCase{"regexp_substr_six", "REGEXP_SUBSTR(s, 'a', 1, 1, 'e', 0)", D::Snowflake, D::Snowflake,
                  "operator.regexp_substr_group_zero"},
        // The search widened to the whole text is a field of the target's row.
        RouteCase{"regexp_like_call_exasol", "REGEXP_LIKE(s, 'a')", D::Snowflake, D::Exasol,
                  "operator.regexp_like_contains"},
        RouteCase{"regexp_like_call_postgres", "REGEXP_LIKE(s, 'a')", D::Snowflake, D::PostgreSQL,
                  "scalar.by_name"},
        RouteCase{"regexp_match_exasol", "s ~ 'a'", D::PostgreSQL, D::Exasol,
                  "operator.regexp_like_contains"},
        RouteCase{"regexp_match_duckdb", "s ~ 'a'", D::PostgreSQL, D::DuckDB, "operator.regexp_like_matches"},
        RouteCase{"regexp_match_tsql", "s ~ 'a'", D::PostgreSQL, D::TSQL, "operator.regexp_patindex"},
        RouteCase{"xor_operator", "a XOR b", D::MySQL, D::PostgreSQL, "operator.logical_xor"},
        RouteCase{"division_mysql_postgres", "a / b", D::MySQL, D::PostgreSQL,
                  "operator.null_on_zero_division"},
        RouteCase{"division_mysql_fabric", "a / b", D::MySQL, D::Fabric, "operator.null_on_zero_division"},
        RouteCase{"division_guarded", "a / NULLIF(b, 0)", D::MySQL, D::PostgreSQL, "none"},
        RouteCase{"division_duckdb_postgres", "a / b", D::DuckDB, D::PostgreSQL,
                  "operator.infinity_on_zero_division"},
        RouteCase{"division_tsql_clickhouse", "a / b", D::TSQL, D::ClickHouse,
                  "operator.clickhouse_division"},
        RouteCase{"first_value_frame_added", "FIRST_VALUE(x) OVER (ORDER BY y)", D::Snowflake, D::DuckDB,
                  "operator.add_default_value_frame"},
        RouteCase{"first_value_respect_sqlite", "FIRST_VALUE(x RESPECT NULLS) OVER (ORDER BY y)",
                  D::Snowflake, D::SQLite, "operator.add_default_value_frame"},
        RouteCase{"window_nulls_bigquery", "SUM(x) OVER (ORDER BY y NULLS FIRST)", D::PostgreSQL, D::BigQuery,
                  "operator.drop_window_nulls_order"},
        RouteCase{"cast_datetime_bigquery", "CAST(x AS TIMESTAMP)", D::PostgreSQL, D::BigQuery,
                  "type.timestamp_to_datetime"},
        // DATETIME for MySQL is a field of its row; StarRocks reads it so.
        RouteCase{"cast_datetime_mysql", "CAST(x AS TIMESTAMP)", D::PostgreSQL, D::MySQL,
                  "type.timestamp_to_datetime"},
        RouteCase{"cast_datetime_from_starrocks", "CAST(x AS TIMESTAMP)", D::StarRocks, D::MySQL, "none"},
        RouteCase{"cast_lenient_hive", "CAST(x AS INT)", D::Spark, D::DuckDB,
                  "type.lenient_cast_to_try_cast"},
        RouteCase{"cast_zone_dropped", "CAST(x AS TIMESTAMPTZ)", D::PostgreSQL, D::Spark,
                  "type.drop_time_zone"},
        RouteCase{"cast_char_mysql", "CAST(x AS CHAR)", D::MySQL, D::PostgreSQL, "type.char_to_text"},
        RouteCase{"cast_decimal_duckdb", "CAST(x AS DECIMAL)", D::DuckDB, D::PostgreSQL,
                  "type.duckdb_decimal_default"},
        RouteCase{"date_part_of_text", "YEAR('2024-01-02')", D::Spark, D::PostgreSQL,
                  "type.date_part_of_string_literal"},
        RouteCase{"json_extract_tsql", "JSON_EXTRACT(x, '$.a')", D::MySQL, D::TSQL,
                  "json.extract_to_sql_server_functions"},
        RouteCase{"json_extract_postgres", "JSON_EXTRACT(x, '$.a')", D::MySQL, D::PostgreSQL,
                  "json.extract_to_path_function"},
        RouteCase{"json_cast_snowflake", "CAST(x AS JSON)", D::DuckDB, D::Snowflake,
                  "json.cast_json_to_variant"},
        RouteCase{"json_text_cast_trino", "CAST('{}' AS JSON)", D::PostgreSQL, D::Trino,
                  "json.cast_json_text_to_parse"},
        RouteCase{"xor_mysql_none", "a XOR b", D::MySQL, D::MySQL, "none"},
        RouteCase{"stddev_clickhouse", "STDDEV(x)", D::Generic, D::ClickHouse,
                  "aggregate.stddev_to_stddev_samp"},
        RouteCase{"variance_clickhouse", "VARIANCE(x)", D::Generic, D::ClickHouse,
                  "aggregate.variance_to_var_samp"},
        RouteCase{"stddev_elsewhere", "STDDEV(x)", D::Generic, D::DuckDB, "none"},
        RouteCase{"array_length_same", "ARRAY_LENGTH(x)", D::DuckDB, D::DuckDB,
                  "collection.array_length_for_target"},
        RouteCase{"months_between", "MONTHS_BETWEEN(a, b)", D::Oracle, D::DuckDB, "temporal.months_between"},
        RouteCase{"months_between_spark", "MONTHS_BETWEEN(a, b)", D::Oracle, D::Spark, "none"},
        RouteCase{"bit_and_snowflake", "BIT_AND(x)", D::MySQL, D::Snowflake,
                  "aggregate.bitwise_agg_to_snowflake"},
        RouteCase{"bit_xor_snowflake", "BIT_XOR(x)", D::PostgreSQL, D::Snowflake,
                  "aggregate.bitwise_agg_to_snowflake"},
        RouteCase{"bit_and_signed_for_mysql", "BIT_AND(x)", D::DuckDB, D::MySQL,
                  "aggregate.bitwise_agg_signed"},
        RouteCase{"bit_or_signed_for_tidb", "BIT_OR(x)", D::PostgreSQL, D::TiDB,
                  "aggregate.bitwise_agg_signed"},
        RouteCase{"bit_xor_between_unsigned", "BIT_XOR(x)", D::MySQL, D::TiDB, "none"},
        RouteCase{"bit_and_starrocks_kept", "BIT_AND(x)", D::PostgreSQL, D::StarRocks, "none"},
        RouteCase{"window_over_plain_bit_and", "BIT_AND(x) OVER (ORDER BY y)", D::PostgreSQL, D::MySQL,
                  "none"},
        RouteCase{"json_valid_trino", "JSON_VALID(x)", D::DuckDB, D::Trino, "json.json_valid_to_is_json"},
        RouteCase{"json_valid_two_arguments", "JSON_VALID(x, y)", D::DuckDB, D::Trino, "none"},
        // Routed by name and left as read: the last step of the driver does not see it.
        RouteCase{"kept_as_read", "TOSTARTOFMONTH(x)", D::Generic, D::DuckDB, "scalar.by_name"},
        RouteCase{"clock_snowflake_clickhouse", "CURRENT_TIMESTAMP()", D::Snowflake, D::ClickHouse,
                  "temporal.snowflake_clock_for_clickhouse"},
        RouteCase{"array_agg_filter_snowflake", "ARRAY_AGG(x) FILTER (WHERE x > 1)", D::PostgreSQL,
                  D::Snowflake, "aggregate.filter_to_iff"},
        RouteCase{"array_agg_hive", "ARRAY_AGG(x)", D::PostgreSQL, D::Spark,
                  "aggregate.array_agg_to_collect_list"},
        RouteCase{"cardinality_duckdb_same", "CARDINALITY(x)", D::DuckDB, D::DuckDB, "none"},
        RouteCase{"cardinality_duckdb_trino", "CARDINALITY(x)", D::DuckDB, D::Trino,
                  "collection.array_length_for_target"},
        RouteCase{"bit_or_elsewhere", "BIT_OR(x)", D::MySQL, D::PostgreSQL, "none"}));

// ------------------------------------------------------------ budget and depth

TEST(NormalizationBudget, CopiesCountAgainstTheNodeBudget) {
  // Each XOR copies both operands: 30 nested levels would grow past any
  // memory without the budget.
  std::string sql = "SELECT a";
  for (int i = 0; i < 30; ++i) sql = "SELECT (" + sql.substr(7) + ") XOR b";
  const std::string out = transpiled(sql, D::MySQL, D::PostgreSQL, L::Raise);
  EXPECT_NE(out.find("E_GUARD_AST_BUDGET_EXCEEDED"), std::string::npos) << out.substr(0, 200);
}

TEST(NormalizationDepth, NormalizesAHundredThousandLevels) {
  std::string sql = "SELECT ";
  for (int i = 0; i < 100000; ++i) sql += "a / ";
  sql += "b";
  auto parsed = parse_sql(dialect_of_type(D::MySQL), sql, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(parsed.ok()) << parsed.error().to_string();
  auto n =
      normalize_between_dialects(std::move(parsed->front()), D::MySQL, D::PostgreSQL, true, std::nullopt);
  ASSERT_TRUE(n.ok()) << n.error().to_string();
  // The outermost division divides by NULLIF(b, 0).
  const Expression& top = n->get<Kind::Select>().expressions.front();
  ASSERT_TRUE(top.is(Kind::Div));
  const auto* divisor = top.get<Kind::Div>().right.get_if<Kind::Function>();
  ASSERT_NE(divisor, nullptr);
  EXPECT_EQ(divisor->name, "NULLIF");
}

}  // namespace
}  // namespace tarnwick
