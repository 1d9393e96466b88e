// The transpile-time rewrites of one read / write pair, each case written as
// SQL in, SQL (or the error text) out: ORDER BY ALL, the Snowflake source
// rewrites, the T-SQL boundary and boolean rewrites, the PostgreSQL string
// functions and row-value comparisons for T-SQL, and GENERATE_DATE_ARRAY for
// Snowflake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/entries.h"
#include "entries/transpile.h"

namespace tarnwick {
namespace {

using D = DialectType;

// The rows fill this by position, so read must stay before write: both have the same type, and
// swapping them would compile. The expected text is either the written SQL or a complete error
// message, and its opening words also choose the level under which the case runs.
struct TranspileCase {
  const char* name;
  const char* sql;
  D read;
  D write;
  const char* expected;
};
// GoogleTest finds this through argument-dependent lookup and prints the case name in a failure,
// where it would otherwise dump the bytes of the struct. It has to stay in the namespace of
// TranspileCase to be found.
void PrintTo(const TranspileCase& c, std::ostream* os) { *os << c.name; }

// The written statements joined by ";\n", or the error's text.
std::string transpiled(const TranspileCase& c) {
  // Everything not set below keeps its default, so the rows test what a caller with plain options
  // gets.
  TranspileOptions options;
  // A refusal is expected from raise on (below raise the construct is
  // written with a note).
  if (std::string_view(c.expected).starts_with("Unsupported:")) options.unsupported_level = ErrorLevel::Raise;
  // The whole request path runs, from parsing to generation, so a row can also change when a
  // neighbouring step does.
  auto r = transpile_sql(dialect_of_type(c.read), c.sql, dialect_of_type(c.write), options);
  if (!r.ok()) return r.error().to_string();
  std::string out;
  for (const std::string& text : *r) {
    // The separator goes before each statement but the first, so a single statement comes back
    // without a trailing ";\n".
    if (!out.empty()) out += ";\n";
    out += text;
  }
  return out;
}

// The fixture holds no state. It exists so that the suites below can share one test body while
// each keeps its own table and name.
class TargetPasses : public ::testing::TestWithParam<TranspileCase> {};

TEST_P(TargetPasses, WritesTheExpectedSql) { EXPECT_EQ(transpiled(GetParam()), GetParam().expected); }

// Shared by the star, aliased star, COLUMNS and UNION BY NAME rows. It begins with "Unsupported:",
// which makes transpiled() raise the level for them.
constexpr const char* kUnknownWidth =
    "Unsupported: ORDER BY ALL over a projection with an unknown column count (*, COLUMNS(...), or UNION BY "
    "NAME) cannot be expanded to positional ORDER BY is not supported in postgresql";

// ALL becomes one position per output column, so two columns give 1, 2. An unknown width cannot be
// counted and is refused; INTERSECT takes its width from the left side. DESC gains NULLS LAST
// because DuckDB puts NULLs last there while PostgreSQL puts them first. For Snowflake the
// expansion needs an aggregate in the select list itself: one inside a scalar subquery leaves ALL
// in place.
INSTANTIATE_TEST_SUITE_P(
    OrderByAll, TargetPasses,
    ::testing::Values(
        TranspileCase{"duckdb_to_postgres_expands", "SELECT a, b FROM t ORDER BY ALL", D::DuckDB,
                      D::PostgreSQL, "SELECT a, b FROM t ORDER BY 1, 2"},
        TranspileCase{"duckdb_star_refused", "SELECT * FROM t ORDER BY ALL", D::DuckDB, D::PostgreSQL,
                      kUnknownWidth},
        TranspileCase{"duckdb_aliased_star_refused", "SELECT t.* AS x FROM t ORDER BY ALL", D::DuckDB,
                      D::PostgreSQL, kUnknownWidth},
        TranspileCase{"duckdb_columns_refused", "SELECT COLUMNS('a.*') FROM t ORDER BY ALL", D::DuckDB,
                      D::PostgreSQL, kUnknownWidth},
        TranspileCase{"lower_case_all_desc", "SELECT a, b FROM t ORDER BY all DESC", D::DuckDB, D::PostgreSQL,
                      "SELECT a, b FROM t ORDER BY 1 DESC NULLS LAST, 2 DESC NULLS LAST"},
        TranspileCase{"duckdb_keeps_its_own", "SELECT a, b FROM t ORDER BY ALL", D::DuckDB, D::DuckDB,
                      "SELECT a, b FROM t ORDER BY ALL"},
        TranspileCase{"spark_to_clickhouse_keeps", "SELECT a, b FROM t ORDER BY ALL", D::Spark, D::ClickHouse,
                      "SELECT a, b FROM t ORDER BY ALL NULLS FIRST"},
        TranspileCase{"spark_to_snowflake_aggregate", "SELECT a, SUM(x) FROM t GROUP BY a ORDER BY ALL",
                      D::Spark, D::Snowflake,
                      "SELECT a, SUM(x) FROM t GROUP BY a ORDER BY 1 NULLS FIRST, 2 NULLS FIRST"},
        TranspileCase{"spark_to_snowflake_subquery_aggregate",
                      "SELECT a, (SELECT SUM(x) FROM u) FROM t ORDER BY ALL", D::Spark, D::Snowflake,
                      "SELECT a, (SELECT SUM(x) FROM u) FROM t ORDER BY ALL NULLS FIRST"},
        TranspileCase{"union_by_name_refused", "SELECT a FROM t UNION BY NAME SELECT a FROM u ORDER BY ALL",
                      D::DuckDB, D::PostgreSQL, kUnknownWidth},
        TranspileCase{"intersect_left_width", "SELECT a, b FROM t INTERSECT SELECT a, b FROM u ORDER BY ALL",
                      D::DuckDB, D::PostgreSQL,
                      "SELECT a, b FROM t INTERSECT SELECT a, b FROM u ORDER BY 1, 2"},
        TranspileCase{"duckdb_varchar_is_text", "SELECT CAST(x AS VARCHAR(10))", D::DuckDB, D::PostgreSQL,
                      "SELECT CAST(x AS TEXT)"},
        TranspileCase{"postgres_varchar_stays", "SELECT CAST(x AS VARCHAR(10))", D::PostgreSQL, D::PostgreSQL,
                      "SELECT CAST(x AS VARCHAR(10))"}));

// REPEAT gets its count cast when the text is a single space, not for 'x'. A bare RANDOM() is
// scaled to the BIGINT range, since DuckDB's gives a fraction from 0 up to 1. Inside UNIFORM that
// fraction is what the formula needs, so it stays plain: for 1 to 10, a draw of 0.99 gives FLOOR(1
// + 9.9), which is 10.
INSTANTIATE_TEST_SUITE_P(
    Snowflake, TargetPasses,
    ::testing::Values(
        TranspileCase{"repeat_space_count_cast", "SELECT REPEAT(' ', n)", D::Snowflake, D::DuckDB,
                      "SELECT REPEAT(' ', CAST(n AS BIGINT))"},
        TranspileCase{"repeat_other_text_stays", "SELECT REPEAT('x', n)", D::Snowflake, D::DuckDB,
                      "SELECT REPEAT('x', n)"},
        TranspileCase{"random_emulated", "SELECT RANDOM()", D::Snowflake, D::DuckDB,
                      "SELECT CAST(-9.223372036854776E+18 + RANDOM() * (9.223372036854776e+18 - "
                      "-9.223372036854776E+18) AS BIGINT)"},
        TranspileCase{"uniform_keeps_plain_random", "SELECT UNIFORM(1, 10, RANDOM())", D::Snowflake,
                      D::DuckDB, "SELECT CAST(FLOOR(1 + RANDOM() * (10 - 1 + 1)) AS BIGINT)"},
        TranspileCase{"snowflake_to_snowflake_untouched", "SELECT RANDOM(), REPEAT(' ', n)", D::Snowflake,
                      D::Snowflake, "SELECT RANDOM(), REPEAT(' ', n)"}));

// T-SQL keeps conditions and values apart. A condition used as a value becomes a CASE cast to BIT,
// with a WHEN NOT branch so that an unknown result stays NULL; IS NULL is never unknown and needs
// two branches. The other way round, a flag used as a condition gets <> 0 and TRUE becomes (1 =
// 1), while a > b in WHERE is already a condition. COUNT becomes COUNT_BIG for PostgreSQL sources,
// not for T-SQL ones.
INSTANTIATE_TEST_SUITE_P(
    TsqlBooleans, TargetPasses,
    ::testing::Values(
        TranspileCase{"equality_projection", "SELECT a = b", D::PostgreSQL, D::TSQL,
                      "SELECT CAST(CASE WHEN a = b THEN 1 WHEN NOT a = b THEN 0 ELSE NULL END AS BIT)"},
        TranspileCase{"where_true", "SELECT 1 FROM t WHERE TRUE", D::PostgreSQL, D::TSQL,
                      "SELECT 1 FROM t WHERE (1 = 1)"},
        TranspileCase{"where_flag", "SELECT 1 FROM t WHERE flag", D::PostgreSQL, D::TSQL,
                      "SELECT 1 FROM t WHERE flag <> 0"},
        TranspileCase{"where_predicate_stays", "SELECT x FROM t WHERE a > b", D::PostgreSQL, D::TSQL,
                      "SELECT x FROM t WHERE a > b"},
        TranspileCase{"is_null_two_branches", "SELECT x IS NULL FROM t", D::PostgreSQL, D::TSQL,
                      "SELECT CAST(CASE WHEN x IS NULL THEN 1 ELSE 0 END AS BIT) FROM t"},
        TranspileCase{
            "or_keeps_unknown", "SELECT a = b OR c = d FROM t", D::PostgreSQL, D::TSQL,
            "SELECT CAST(CASE WHEN a = b OR c = d THEN 1 WHEN NOT (a = b OR c = d) THEN 0 ELSE NULL END "
            "AS BIT) FROM t"},
        TranspileCase{"true_literal_value", "SELECT TRUE", D::PostgreSQL, D::TSQL, "SELECT CAST(1 AS BIT)"},
        TranspileCase{"searched_case_condition", "SELECT CASE WHEN flag THEN 1 END FROM t", D::PostgreSQL,
                      D::TSQL, "SELECT CASE WHEN flag <> 0 THEN 1 END FROM t"},
        TranspileCase{"join_on_true", "SELECT 1 FROM a JOIN b ON TRUE", D::PostgreSQL, D::TSQL,
                      "SELECT 1 FROM a JOIN b ON (1 = 1)"},
        TranspileCase{"tsql_source_untouched", "SELECT 1 FROM t WHERE a = 1", D::TSQL, D::TSQL,
                      "SELECT 1 FROM t WHERE a = 1"},
        TranspileCase{"count_big", "SELECT COUNT(*), COUNT(DISTINCT a) FROM t", D::PostgreSQL, D::TSQL,
                      "SELECT COUNT_BIG(*), COUNT_BIG(DISTINCT a) FROM t"},
        TranspileCase{"tsql_count_stays", "SELECT COUNT(*) FROM t", D::TSQL, D::Fabric,
                      "SELECT COUNT(*) FROM t"},
        TranspileCase{"isnull_json_unwrapped", "SELECT ISNULL(JSON_QUERY(j, '$.a'), JSON_VALUE(j, '$.a'))",
                      D::TSQL, D::PostgreSQL, "SELECT JSON_EXTRACT_PATH(j, 'a')"}));

// T-SQL wants both TRANSLATE lists of one length, so 'xyz' is cut to 'xy' against 'ab'; PostgreSQL
// ignores the surplus too, so the result is the same. With a literal subject the call is worked
// out at once: in 'hello' each l becomes L and o, having no partner, is deleted, which gives
// 'heLL'. SUBSTRING without a length gets an explicit one that reaches the end of the text.
INSTANTIATE_TEST_SUITE_P(
    TsqlStrings, TargetPasses,
    ::testing::Values(
        TranspileCase{
            "like_escape_call", "SELECT x LIKE like_escape('a!%', '!')", D::PostgreSQL, D::TSQL,
            "SELECT CAST(CASE WHEN x LIKE 'a!%' ESCAPE '!' THEN 1 WHEN NOT x LIKE 'a!%' ESCAPE '!' THEN 0 "
            "ELSE NULL END AS BIT)"},
        TranspileCase{"substring_gets_length", "SELECT SUBSTRING(s FROM 3)", D::PostgreSQL, D::TSQL,
                      "SELECT SUBSTRING(s, 3, 2147483647)"},
        TranspileCase{"translate_lists_cut", "SELECT TRANSLATE(s, 'ab', 'xyz')", D::PostgreSQL, D::TSQL,
                      "SELECT TRANSLATE(s, 'ab', 'xy')"},
        TranspileCase{"translate_folded", "SELECT TRANSLATE('hello', 'lo', 'L')", D::PostgreSQL, D::TSQL,
                      "SELECT 'heLL'"},
        TranspileCase{"translate_column_stays", "SELECT TRANSLATE(s, 'lo', 'L')", D::PostgreSQL, D::TSQL,
                      "SELECT TRANSLATE(s, 'lo', 'L')"},
        TranspileCase{"trim_leading", "SELECT TRIM(LEADING 'x' FROM s)", D::PostgreSQL, D::TSQL,
                      "SELECT LTRIM(s, 'x')"},
        TranspileCase{"trim_trailing_text_cast", "SELECT TRIM(TRAILING 'x'::text FROM s)", D::PostgreSQL,
                      D::TSQL, "SELECT RTRIM(s, 'x')"}));

// The subquery becomes a derived table with named columns, so each can be compared singly. All
// equal gives 1, one differing gives 0, and the rest is NULL: against the row (1, NULL), a = 2
// gives 0 and a = 1 gives NULL. The outer <> 0 turns the BIT back into a condition for WHERE. Two
// columns against one cannot be paired, so that query is written as it stands.
INSTANTIATE_TEST_SUITE_P(
    TsqlRowValues, TargetPasses,
    ::testing::Values(
        TranspileCase{
            "tuple_equals_subquery", "SELECT 1 FROM s WHERE (a, b) = (SELECT x, y FROM t)", D::PostgreSQL,
            D::TSQL,
            "SELECT 1 FROM s WHERE CAST((SELECT CASE WHEN _tarnwick_row._tarnwick_row_value_1 = a AND "
            "_tarnwick_row._tarnwick_row_value_2 = b THEN 1 WHEN _tarnwick_row._tarnwick_row_value_1 <> a "
            "OR _tarnwick_row._tarnwick_row_value_2 <> b THEN 0 ELSE NULL END FROM (SELECT x, y FROM t) AS "
            "_tarnwick_row(_tarnwick_row_value_1, _tarnwick_row_value_2)) AS BIT) <> 0"},
        TranspileCase{"width_mismatch_stays", "SELECT 1 FROM s WHERE (a, b) = (SELECT x FROM t)",
                      D::PostgreSQL, D::TSQL, "SELECT 1 FROM s WHERE (a, b) = (SELECT x FROM t)"}));

// ARRAY_GENERATE_RANGE leaves out its end, hence the + 1: from 1 to 31 January DATEDIFF is 30, the
// range runs from 0 to 30, and adding 30 days reaches the 31st. The user's alias takes the fifth
// of FLATTEN's six columns, the value. That column holds a step number, so each reference is
// wrapped in DATEADD. A step of 3 MONTH gives 0, 3, 6 and so on, added as months.
INSTANTIATE_TEST_SUITE_P(
    SnowflakeDateArray, TargetPasses,
    ::testing::Values(
        TranspileCase{
            "cross_join_source",
            "SELECT d FROM t CROSS JOIN UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2024-01-31', INTERVAL 1 "
            "DAY)) AS d",
            D::BigQuery, D::Snowflake,
            "SELECT DATEADD(DAY, CAST(d AS INT), CAST('2024-01-01' AS DATE)) AS d FROM t, LATERAL "
            "FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, DATEDIFF(DAY, '2024-01-01', '2024-01-31') + 1)) AS "
            "_t0(seq, key, path, index, d, this)"},
        // Every reference to the value names the date, not the step number.
        TranspileCase{
            "where_names_the_date",
            "SELECT d FROM t CROSS JOIN UNNEST(GENERATE_DATE_ARRAY(s, e, INTERVAL 1 DAY)) AS d WHERE d > "
            "x ORDER BY d",
            D::BigQuery, D::Snowflake,
            "SELECT DATEADD(DAY, CAST(d AS INT), CAST(s AS DATE)) AS d FROM t, LATERAL "
            "FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, DATEDIFF(DAY, s, e) + 1)) AS _t0(seq, key, path, "
            "index, d, this) WHERE DATEADD(DAY, CAST(d AS INT), CAST(s AS DATE)) > x ORDER BY "
            "DATEADD(DAY, CAST(d AS INT), CAST(s AS DATE)) NULLS FIRST"},
        // The quantity of the step is the stride of the sequence.
        TranspileCase{
            "step_quantity_used",
            "SELECT d FROM t CROSS JOIN UNNEST(GENERATE_DATE_ARRAY(s, e, INTERVAL 3 MONTH)) AS d",
            D::BigQuery, D::Snowflake,
            "SELECT DATEADD(MONTH, CAST(d AS INT), CAST(s AS DATE)) AS d FROM t, LATERAL "
            "FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, DATEDIFF(MONTH, s, e) + 1, 3)) AS _t0(seq, key, "
            "path, index, d, this)"},
        TranspileCase{
            "from_item_defaults_to_day", "SELECT x FROM UNNEST(GENERATE_DATE_ARRAY(s, e)) AS t(x)",
            D::BigQuery, D::Snowflake,
            "SELECT x FROM (SELECT DATEADD(DAY, CAST(x AS INT), CAST(s AS DATE)) AS x FROM "
            "TABLE(FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, DATEDIFF(DAY, s, e) + 1))) AS t(seq, key, "
            "path, index, x, this)) AS t(x)"}));

}  // namespace
}  // namespace tarnwick
