// The transpile passes over array sources, date series and grouped
// percentiles: each case is SQL read in one dialect and the text written for
// another, or the error that refuses it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "expressions/nodes/queries.h"
#include "transforms/date_series/date_arrays.h"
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

class ArraySourcePasses : public ::testing::TestWithParam<Case> {};

TEST_P(ArraySourcePasses, WritesTheTargetForm) { EXPECT_EQ(written(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Transpile, ArraySourcePasses,
    ::testing::Values(
        // POSEXPLODE for DuckDB: a zero-based position and the values.
        Case{"posexplode_pair_names", D::Spark, D::DuckDB, "SELECT POSEXPLODE(arr) AS (p, v) FROM t",
             "SELECT GENERATE_SUBSCRIPTS(arr, 1) - 1 AS p, UNNEST(arr) AS v FROM t"},
        Case{"posexplode_plain_alias", D::Spark, D::DuckDB, "SELECT POSEXPLODE(arr) AS x FROM t",
             "SELECT GENERATE_SUBSCRIPTS(arr, 1) - 1 AS pos, UNNEST(arr) AS x FROM t"},
        Case{"posexplode_in_from", D::Spark, D::DuckDB, "SELECT * FROM POSEXPLODE(arr) AS t(p, v)",
             "SELECT * FROM (SELECT GENERATE_SUBSCRIPTS(arr, 1) - 1 AS p, UNNEST(arr) AS v)"},
        // Nested, it has no DuckDB form, and DuckDB has no POSEXPLODE.
        Case{"posexplode_nested_is_reported", D::Spark, D::DuckDB,
             "SELECT COALESCE(POSEXPLODE(arr), 1) FROM t",
             "Unsupported: the function POSEXPLODE is not supported in duckdb"},
        // BigQuery UNNEST items for other targets.
        Case{"bigquery_unnest_value_name", D::BigQuery, D::Trino, "SELECT x FROM UNNEST(arr) AS x",
             "SELECT x FROM UNNEST(arr) AS _t0(x)"},
        Case{"bigquery_comma_unnest_spark", D::BigQuery, D::Spark,
             "SELECT x, y FROM t, UNNEST(t.arr) AS x, UNNEST(b) AS y",
             "SELECT x, y FROM t LATERAL VIEW EXPLODE(t.arr) _t0 AS x LATERAL VIEW EXPLODE(b) _t1 AS y"},
        Case{"bigquery_unnest_with_columns_kept", D::BigQuery, D::Trino, "SELECT x FROM UNNEST(arr) AS u(x)",
             "SELECT x FROM UNNEST(arr) AS u(x)"},
        Case{"bigquery_struct_array_duckdb", D::BigQuery, D::DuckDB,
             "SELECT a FROM UNNEST([STRUCT(1 AS a, 2 AS b)]) AS s",
             "SELECT a FROM (SELECT UNNEST([{'a': 1, 'b': 2}], max_depth => 2)) s"},
        Case{"bigquery_plain_array_duckdb", D::BigQuery, D::DuckDB, "SELECT x FROM UNNEST([1, 2]) AS x",
             "SELECT x FROM UNNEST([1, 2]) AS _t0(x)"},
        Case{"bigquery_comma_unnest_bigquery", D::BigQuery, D::BigQuery,
             "SELECT x FROM t, UNNEST(t.arr) AS x, u",
             "SELECT x FROM t CROSS JOIN u CROSS JOIN UNNEST(t.arr) AS x"},
        Case{"bigquery_unnest_path_redshift", D::BigQuery, D::Redshift, "SELECT x FROM t, UNNEST(t.arr) AS x",
             "SELECT x FROM t CROSS JOIN t.arr AS x"},
        Case{"bigquery_unnest_call_redshift", D::BigQuery, D::Redshift,
             "SELECT x FROM t, UNNEST(GENERATE_ARRAY(1, 3)) AS x",
             "Unsupported: UNNEST is not supported in redshift"},
        Case{"bigquery_struct_names", D::BigQuery, D::DuckDB,
             "SELECT [STRUCT(1 AS a, 'x' AS b), STRUCT(2, 'y')]",
             "SELECT [{'a': 1, 'b': 'x'}, {'a': 2, 'b': 'y'}]"},
        Case{"bigquery_with_offset_counted_from_one", D::BigQuery, D::Trino,
             "SELECT x, o FROM t, UNNEST(t.arr) AS x WITH OFFSET AS o",
             "SELECT x, (o - 1) AS o FROM t CROSS JOIN UNNEST(t.arr) WITH ORDINALITY AS _p0(x, o)"},
        Case{"bigquery_struct_array_with_offset_duckdb", D::BigQuery, D::DuckDB,
             "SELECT s.a, o FROM UNNEST([STRUCT(1 AS a)]) AS s WITH OFFSET AS o",
             "SELECT s.a, (o - 1) AS o FROM UNNEST([{'a': 1}]) WITH ORDINALITY AS _p0(s, o)"},
        // UNNEST for the Hive family.
        Case{"hive_unnest_first_item", D::PostgreSQL, D::Spark, "SELECT x FROM UNNEST(arr) AS t(x)",
             "SELECT x FROM EXPLODE(arr) AS t(x)"},
        Case{"hive_unnest_later_item", D::PostgreSQL, D::Spark, "SELECT x FROM t, UNNEST(arr) AS u(x)",
             "SELECT x FROM t LATERAL VIEW EXPLODE(arr) u AS x"},
        Case{"hive_unnest_zip", D::Trino, D::Spark, "SELECT x, y FROM UNNEST(a, b) AS t(x, y)",
             "SELECT x, y FROM INLINE(ARRAYS_ZIP(a, b)) AS t(x, y)"},
        Case{"hive_cross_join_unnest", D::Trino, D::Hive, "SELECT * FROM t CROSS JOIN UNNEST(arr)",
             "SELECT * FROM t LATERAL VIEW EXPLODE(arr) unnest AS unnest"},
        Case{"hive_left_join_kept", D::Trino, D::Spark,
             "SELECT * FROM t LEFT JOIN UNNEST(arr) AS u(x) ON TRUE",
             "Unsupported: UNNEST is not supported in spark"},
        Case{"hive_inner_join_condition_kept", D::Trino, D::Spark,
             "SELECT x FROM t JOIN UNNEST(arr) AS u(x) ON x > t.m WHERE t.k = 1",
             "SELECT x FROM t LATERAL VIEW EXPLODE(arr) u AS x WHERE t.k = 1 AND x > t.m"},
        Case{"hive_with_offset", D::BigQuery, D::Spark,
             "SELECT x, o FROM t, UNNEST(t.arr) AS x WITH OFFSET AS o",
             "SELECT x, o FROM t LATERAL VIEW POSEXPLODE(t.arr) unnest AS o, x"},
        // A one-based ordinality as POSEXPLODE's zero-based position, + 1.
        Case{
            "hive_with_ordinality_as_posexplode", D::PostgreSQL, D::Spark,
            "SELECT x, n FROM t, UNNEST(arr) WITH ORDINALITY AS u(x, n) ORDER BY u.n",
            "SELECT x, (n + 1) AS n FROM t LATERAL VIEW POSEXPLODE(arr) AS n, x ORDER BY (n + 1) NULLS LAST"},
        Case{"hive_with_ordinality_of_two_arrays_refused", D::PostgreSQL, D::Spark,
             "SELECT x, y, n FROM t, UNNEST(a, b) WITH ORDINALITY AS u(x, y, n)",
             "Unsupported: UNNEST WITH ORDINALITY is not supported in spark"},
        // PostgreSQL and Redshift joined unnest for the Presto family.
        Case{"presto_unnest_join_alias", D::PostgreSQL, D::Trino,
             "SELECT t FROM x JOIN unnest(x.arr) AS t ON TRUE",
             "SELECT t FROM x JOIN UNNEST(x.arr) AS _u(t) ON TRUE"},
        Case{"presto_unnest_join_quoted_alias", D::PostgreSQL, D::Trino,
             "SELECT \"T\" FROM x JOIN unnest(x.arr) AS \"T\" ON TRUE",
             "SELECT \"T\" FROM x JOIN UNNEST(x.arr) AS _u(\"T\") ON TRUE"},
        Case{"presto_unnest_from_kept", D::PostgreSQL, D::Trino, "SELECT t FROM unnest(arr) AS t",
             "SELECT t FROM UNNEST(arr) AS t"},
        // CTE hints for T-SQL.
        Case{"tsql_materialized_dropped", D::PostgreSQL, D::TSQL,
             "WITH c AS MATERIALIZED (SELECT 1 AS x) SELECT * FROM c",
             "WITH c AS (SELECT 1 AS x) SELECT * FROM c"},
        Case{"tsql_not_materialized_dropped", D::PostgreSQL, D::TSQL,
             "WITH c AS NOT MATERIALIZED (SELECT 1 AS x) SELECT * FROM c",
             "WITH c AS (SELECT 1 AS x) SELECT * FROM c"},
        // VALUES in FROM for Spark.
        Case{"spark_values_doubled_parens", D::Generic, D::Spark, "SELECT * FROM ((VALUES (1)))",
             "SELECT * FROM (VALUES (1))"},
        Case{"spark_values_aliased", D::Generic, D::Spark, "SELECT * FROM ((VALUES (1)) AS t(a))",
             "SELECT * FROM (VALUES (1)) AS t(a)"},
        // Date series as recursive CTEs.
        Case{"date_array_week_mysql", D::BigQuery, D::MySQL,
             "SELECT d FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2024-01-31', INTERVAL 1 WEEK)) AS t(d)",
             "WITH RECURSIVE _generated_dates(d) AS (SELECT CAST('2024-01-01' AS DATE) AS d UNION ALL SELECT "
             "CAST(DATE_ADD(d, INTERVAL 1 WEEK) AS DATE) FROM _generated_dates WHERE CAST(DATE_ADD(d, "
             "INTERVAL 1 WEEK) AS DATE) <= CAST('2024-01-31' AS DATE)) SELECT d FROM (SELECT d FROM "
             "_generated_dates) AS t"},
        Case{"date_array_default_step", D::BigQuery, D::MySQL,
             "SELECT * FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2024-01-03'))",
             "WITH RECURSIVE _generated_dates(date_value) AS (SELECT CAST('2024-01-01' AS DATE) AS "
             "date_value UNION ALL SELECT CAST(DATE_ADD(date_value, INTERVAL 1 DAY) AS DATE) FROM "
             "_generated_dates WHERE CAST(DATE_ADD(date_value, INTERVAL 1 DAY) AS DATE) <= CAST('2024-01-03' "
             "AS DATE)) SELECT * FROM (SELECT date_value FROM _generated_dates) _generated_dates"},
        Case{"date_array_two_and_cte", D::BigQuery, D::MySQL,
             "WITH c AS (SELECT d FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2024-01-02')) AS t(d)) "
             "SELECT * FROM c, UNNEST(GENERATE_DATE_ARRAY('2024-02-01', '2024-02-02')) AS u",
             "WITH RECURSIVE _generated_dates(d) AS (SELECT CAST('2024-01-01' AS DATE) AS d UNION ALL SELECT "
             "CAST(DATE_ADD(d, INTERVAL 1 DAY) AS DATE) FROM _generated_dates WHERE CAST(DATE_ADD(d, "
             "INTERVAL 1 DAY) AS DATE) <= CAST('2024-01-02' AS DATE)), _generated_dates_1(u) AS "
             "(SELECT CAST('2024-02-01' AS DATE) AS u UNION ALL SELECT CAST(DATE_ADD(u, "
             "INTERVAL 1 DAY) AS DATE) FROM _generated_dates_1 WHERE CAST(DATE_ADD(u, INTERVAL 1 "
             "DAY) AS DATE) <= CAST('2024-02-02' AS DATE)), c AS (SELECT d FROM (SELECT d FROM "
             "_generated_dates) AS t) SELECT * FROM c, (SELECT u FROM _generated_dates_1) AS u"},
        Case{
            "date_array_text_step", D::BigQuery, D::MySQL,
            "SELECT * FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2024-06-01', INTERVAL '3 months'))",
            "WITH RECURSIVE _generated_dates(date_value) AS (SELECT CAST('2024-01-01' AS DATE) AS date_value "
            "UNION ALL SELECT CAST(DATE_ADD(date_value, INTERVAL 3 MONTH) AS DATE) FROM _generated_dates "
            "WHERE CAST(DATE_ADD(date_value, INTERVAL 3 MONTH) AS DATE) <= CAST('2024-06-01' AS DATE)) "
            "SELECT * FROM (SELECT date_value FROM _generated_dates) _generated_dates"},
        Case{"date_array_text_step_injection", D::BigQuery, D::MySQL,
             "SELECT * FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2024-06-01', "
             "INTERVAL '1);DELETE/**/FROM/**/t;-- days'))",
             "Unsupported: a date series step that is not an interval of a number and a unit is not "
             "supported in mysql"},
        Case{"date_array_tsql", D::BigQuery, D::TSQL,
             "SELECT d FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2024-01-03')) AS t(d)",
             "WITH _generated_dates(d) AS (SELECT CAST('2024-01-01' AS DATE) AS d UNION ALL SELECT "
             "CAST(DATEADD(DAY, 1, d) AS DATE) FROM _generated_dates WHERE CAST(DATEADD(DAY, 1, d) AS DATE) "
             "<= CAST('2024-01-03' AS DATE)) SELECT d FROM (SELECT d AS d FROM _generated_dates) AS t "
             "OPTION(MAXRECURSION 0)"},
        // A series left as a GENERATE_SERIES call (DuckDB input) is read like
        // the series node.
        Case{
            "series_call_postgres", D::DuckDB, D::PostgreSQL,
            "SELECT d FROM UNNEST(GENERATE_SERIES(DATE '2024-01-01', DATE '2024-01-10', INTERVAL 3 DAY)) AS "
            "t(d)",
            "SELECT d FROM (SELECT CAST(value AS DATE) AS d FROM GENERATE_SERIES(CAST('2024-01-01' AS DATE), "
            "CAST('2024-01-10' AS DATE), INTERVAL '3 DAY') AS _t(value)) AS t"},
        Case{"number_series_call_postgres", D::DuckDB, D::PostgreSQL,
             "SELECT g FROM UNNEST(GENERATE_SERIES(1, 3)) AS t(g)",
             "SELECT g FROM (SELECT value AS g FROM GENERATE_SERIES(1, 3) AS _t(value)) AS t"},
        Case{"series_call_mysql", D::DuckDB, D::MySQL,
             "SELECT d FROM UNNEST(GENERATE_SERIES(DATE '2024-01-01', DATE '2024-01-10', INTERVAL 3 DAY)) AS "
             "t(d)",
             "WITH RECURSIVE _generated_dates(d) AS (SELECT CAST('2024-01-01' AS DATE) AS d UNION ALL SELECT "
             "CAST(DATE_ADD(d, INTERVAL 3 DAY) AS DATE) FROM _generated_dates WHERE CAST(DATE_ADD(d, "
             "INTERVAL 3 DAY) AS DATE) <= CAST('2024-01-10' AS DATE)) SELECT d FROM (SELECT d FROM "
             "_generated_dates) AS t"},
        // UNNEST of a number series is the series in FROM.
        Case{"number_series_call_mysql_as_rows", D::DuckDB, D::MySQL,
             "SELECT g FROM UNNEST(GENERATE_SERIES(1, 3)) AS t(g)",
             "SELECT g FROM (WITH RECURSIVE _tarnwick_series(g) AS (SELECT CAST(1 AS SIGNED) AS g WHERE 1 <= "
             "3 "
             "UNION ALL SELECT g + 1 FROM _tarnwick_series WHERE g + 1 <= 3) SELECT g FROM _tarnwick_series) "
             "AS t"},
        // An array written out element by element is rows, its length and
        // elements plain values; the position base is the source's.
        Case{"literal_array_ordinality_mysql", D::PostgreSQL, D::MySQL,
             "SELECT x, n FROM UNNEST(ARRAY[10, NULL]) WITH ORDINALITY AS t(x, n)",
             "SELECT x, n FROM (SELECT 10 AS x, 1 AS n UNION ALL SELECT NULL, 2) AS t"},
        Case{"literal_array_offset_sqlite", D::BigQuery, D::SQLite,
             "SELECT o FROM UNNEST([7]) AS x WITH OFFSET AS o",
             "SELECT (o - 1) AS o FROM (SELECT column1 AS x, column2 AS o FROM (VALUES (7, 1))) AS _p0"},
        Case{"empty_array_has_no_rows", D::DuckDB, D::MySQL, "SELECT COUNT(*) FROM UNNEST([]) AS t(x)",
             "SELECT COUNT(*) FROM (SELECT NULL AS x FROM (SELECT 1) AS _tarnwick_unnest WHERE 1 = 0) AS t"},
        Case{"array_reads_postgres_base", D::PostgreSQL, D::SQLite,
             "SELECT (ARRAY[1, 2])[2], (ARRAY[1, 2])[-1], (ARRAY[1, 2])[i], ARRAY_LENGTH(ARRAY[1], 1), "
             "ARRAY_LENGTH(ARRAY[1], 2)",
             "SELECT 2, NULL, CASE i WHEN 1 THEN 1 WHEN 2 THEN 2 END, 1, NULL"},
        Case{"array_reads_duckdb_from_end", D::DuckDB, D::MySQL,
             "SELECT [1, 2][-1], [1, 2][0], [1, 2][i], LEN([1, 2])",
             "SELECT 2, NULL, CASE i WHEN -2 THEN 1 WHEN -1 THEN 2 WHEN 1 THEN 1 WHEN 2 THEN 2 END, 2"},
        // An empty list has a first dimension of length 0 in DuckDB.
        Case{"array_length_empty_duckdb", D::DuckDB, D::SQLite,
             "SELECT ARRAY_LENGTH([], 1), ARRAY_LENGTH([1], 2)", "SELECT 0, NULL"},
        // The length of a list of a group's values counts its rows; a list
        // of some of them stays reported.
        Case{"list_of_group_length_mysql", D::DuckDB, D::MySQL, "SELECT len(list(v)) FROM t",
             "SELECT NULLIF(COUNT(*), 0) FROM t"},
        Case{"distinct_list_length_still_reported", D::DuckDB, D::MySQL,
             "SELECT len(list(DISTINCT v)) FROM t",
             "Unsupported: the function LIST is not supported in mysql"},
        // Snowflake's ARRAY_AGG skips NULLs: its length is no row count.
        Case{"snowflake_array_agg_size_still_reported", D::Snowflake, D::SQLite,
             "SELECT ARRAY_SIZE(ARRAY_AGG(v)) FROM t", "Unsupported: ARRAY_AGG is not supported in sqlite"},
        Case{"array_of_column_still_reported", D::PostgreSQL, D::MySQL, "SELECT x FROM UNNEST(a) AS t(x)",
             "Unsupported: UNNEST is not supported in mysql"},
        // Elements that read a column beside the array would need LATERAL.
        Case{"array_of_beside_columns_still_reported", D::PostgreSQL, D::SQLite,
             "SELECT x FROM t CROSS JOIN UNNEST(ARRAY[t.a, 1]) AS u(x)",
             "Unsupported: UNNEST; array constructors is not supported in sqlite"},
        // A series in the select list, RANGE with its stop excluded, bounds
        // of integer arithmetic.
        Case{"series_projection_mysql", D::PostgreSQL, D::MySQL, "SELECT GENERATE_SERIES(1, 2 - 1) AS n",
             "SELECT n FROM (WITH RECURSIVE _tarnwick_series(n) AS (SELECT CAST(1 AS SIGNED) AS n WHERE 1 <= "
             "2 - 1 "
             "UNION ALL SELECT n + 1 FROM _tarnwick_series WHERE n + 1 <= 2 - 1) SELECT n FROM "
             "_tarnwick_series) AS "
             "_tarnwick_series_rows"},
        // DuckDB's lists of a group as PostgreSQL's arrays of one.
        Case{"duckdb_sorted_list_postgres", D::DuckDB, D::PostgreSQL,
             "SELECT list_sort(list(DISTINCT g)), len(list(v)), list(v) FROM t",
             "SELECT ARRAY_AGG(DISTINCT g ORDER BY g), CARDINALITY(ARRAY_AGG(v)), ARRAY_AGG(v) FROM t"},
        Case{"range_source_postgres", D::DuckDB, D::PostgreSQL,
             "SELECT * FROM RANGE(10, 0, -3), RANGE(5, 1) AS e, RANGE(1, n) AS r(x)",
             "SELECT * FROM GENERATE_SERIES(10, 1, -3) AS _tarnwick_range(\"range\"), GENERATE_SERIES(1, 0) "
             "AS "
             "e(\"range\"), GENERATE_SERIES(1, (n - 1)) AS r(x)"},
        // BigQuery array series outside UNNEST stay arrays for PostgreSQL,
        // whose GENERATE_SERIES gives rows; nested ones each become arrays.
        Case{"date_array_value_postgres", D::BigQuery, D::PostgreSQL,
             "SELECT GENERATE_DATE_ARRAY('2024-01-01', '2024-01-31', INTERVAL 2 WEEK) AS a",
             "SELECT ARRAY(SELECT CAST(value AS DATE) FROM GENERATE_SERIES('2024-01-01', '2024-01-31', "
             "INTERVAL "
             "'2 WEEK') AS _t(value)) AS a"},
        Case{"number_array_value_postgres", D::BigQuery, D::PostgreSQL,
             "SELECT ARRAY_LENGTH(GENERATE_ARRAY(1, 5, 2)) FROM t WHERE 3 IN UNNEST(GENERATE_ARRAY(1, n))",
             "SELECT ARRAY_LENGTH(ARRAY(SELECT value FROM GENERATE_SERIES(1, 5, 2) AS _t(value)), 1) FROM t "
             "WHERE 3 IN (SELECT UNNEST(ARRAY(SELECT value FROM GENERATE_SERIES(1, n) AS _t(value))))"},
        Case{"nested_array_values_postgres", D::BigQuery, D::PostgreSQL,
             "SELECT GENERATE_ARRAY(1, ARRAY_LENGTH(GENERATE_ARRAY(1, 3)))",
             "SELECT ARRAY(SELECT value FROM GENERATE_SERIES(1, ARRAY_LENGTH(ARRAY(SELECT value FROM "
             "GENERATE_SERIES(1, 3) AS _t(value)), 1)) AS _t(value))"},
        Case{
            "unnested_date_array_postgres_stays_rows", D::BigQuery, D::PostgreSQL,
            "SELECT d FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2024-01-05')) AS d",
            "SELECT d FROM (SELECT CAST(value AS DATE) AS d FROM GENERATE_SERIES('2024-01-01', '2024-01-05', "
            "INTERVAL '1 DAY') AS _t(value)) AS d"},
        // PostgreSQL's own series in a projection is a set-returning call.
        Case{"postgres_series_in_projection_stays", D::PostgreSQL, D::PostgreSQL,
             "SELECT GENERATE_SERIES(1, 3)", "SELECT GENERATE_SERIES(1, 3)"},
        // A bare alias of the series names its value.
        Case{"date_array_bare_alias_names_the_value", D::BigQuery, D::MySQL,
             "SELECT d FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2024-01-03')) AS d",
             "WITH RECURSIVE _generated_dates(d) AS (SELECT CAST('2024-01-01' AS DATE) AS d UNION ALL SELECT "
             "CAST(DATE_ADD(d, INTERVAL 1 DAY) AS DATE) FROM _generated_dates WHERE CAST(DATE_ADD(d, "
             "INTERVAL 1 DAY) AS DATE) <= CAST('2024-01-03' AS DATE)) SELECT d FROM (SELECT d FROM "
             "_generated_dates) AS d"},
        // Grouped percentiles for T-SQL.
        Case{"percentile_distinct_form", D::PostgreSQL, D::TSQL,
             "SELECT a, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) AS med FROM t GROUP BY a",
             "SELECT DISTINCT a, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) OVER (PARTITION BY a) AS med "
             "FROM t"},
        Case{"percentile_nulls_dropped_where_kept", D::PostgreSQL, D::TSQL,
             "SELECT a, b, PERCENTILE_DISC(0.9) WITHIN GROUP (ORDER BY x DESC NULLS LAST) FROM t WHERE x > 0 "
             "GROUP BY a, b",
             "SELECT DISTINCT a, b, PERCENTILE_DISC(0.9) WITHIN GROUP (ORDER BY x DESC) OVER (PARTITION BY "
             "a, b) FROM t WHERE x > 0"},
        Case{"percentile_subquery_form", D::PostgreSQL, D::TSQL,
             "SELECT a, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) AS m FROM t GROUP BY a, b ORDER BY m",
             "SELECT _tarnwick_grouped_percentile._tarnwick_projection_0 AS a, "
             "_tarnwick_grouped_percentile._tarnwick_projection_1 AS m FROM (SELECT DISTINCT a AS "
             "_tarnwick_projection_0, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) OVER (PARTITION BY a, "
             "b) AS _tarnwick_projection_1, a AS _tarnwick_group_0, b AS _tarnwick_group_1 FROM t) AS "
             "_tarnwick_grouped_percentile ORDER BY CASE WHEN "
             "_tarnwick_grouped_percentile._tarnwick_projection_1 IS NULL THEN 1 ELSE 0 END, "
             "_tarnwick_grouped_percentile._tarnwick_projection_1"},
        Case{"percentile_subquery_order_by_group", D::PostgreSQL, D::Fabric,
             "SELECT a, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) AS m FROM t GROUP BY a, b ORDER BY b",
             "SELECT _tarnwick_grouped_percentile._tarnwick_projection_0 AS a, "
             "_tarnwick_grouped_percentile._tarnwick_projection_1 AS m FROM (SELECT DISTINCT a AS "
             "_tarnwick_projection_0, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) OVER (PARTITION BY a, "
             "b) AS _tarnwick_projection_1, a AS _tarnwick_group_0, b AS _tarnwick_group_1 FROM t) AS "
             "_tarnwick_grouped_percentile ORDER BY CASE WHEN _tarnwick_grouped_percentile._tarnwick_group_1 "
             "IS NULL THEN 1 ELSE 0 END, _tarnwick_grouped_percentile._tarnwick_group_1"},
        Case{"percentile_with_count_kept", D::PostgreSQL, D::TSQL,
             "SELECT a, COUNT(*), PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) FROM t GROUP BY a",
             "Unsupported: PERCENTILE_CONT/PERCENTILE_DISC ordered-set aggregates without OVER is not "
             "supported in tsql"},
        Case{"percentile_having_kept", D::PostgreSQL, D::TSQL,
             "SELECT a, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) FROM t GROUP BY a HAVING a > 1",
             "Unsupported: PERCENTILE_CONT/PERCENTILE_DISC ordered-set aggregates without OVER is not "
             "supported in tsql"},
        Case{"percentile_name_clash", D::PostgreSQL, D::TSQL,
             "SELECT a AS _TARNWICK_PROJECTION_0, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) FROM "
             "_tarnwick_grouped_percentile GROUP BY a, b",
             "SELECT _tarnwick_grouped_percentile_2._tarnwick_projection_0_2 AS _TARNWICK_PROJECTION_0, "
             "_tarnwick_grouped_percentile_2._tarnwick_projection_1 AS percentile_cont FROM (SELECT DISTINCT "
             "a AS _tarnwick_projection_0_2, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) OVER (PARTITION "
             "BY a, b) AS _tarnwick_projection_1, a AS _tarnwick_group_0, b AS _tarnwick_group_1 FROM "
             "_tarnwick_grouped_percentile) AS _tarnwick_grouped_percentile_2"},
        // EXPLODE projections for the Presto family and BigQuery.
        Case{"explode_trino", D::Spark, D::Trino, "SELECT EXPLODE(arr) FROM t",
             "SELECT IF(_u.pos = _u_2.pos_2, _u_2.col) AS col FROM t CROSS JOIN UNNEST(SEQUENCE(1, "
             "GREATEST(CARDINALITY(arr)))) AS _u(pos) CROSS JOIN UNNEST(arr) WITH ORDINALITY AS _u_2(col, "
             "pos_2) "
             "WHERE _u.pos = _u_2.pos_2 OR (_u.pos > CARDINALITY(arr) AND _u_2.pos_2 = CARDINALITY(arr))"},
        Case{"explode_bigquery", D::Spark, D::BigQuery, "SELECT EXPLODE(arr) FROM t",
             "SELECT IF(pos = pos_2, col, NULL) AS col FROM t CROSS JOIN UNNEST(GENERATE_ARRAY(0, "
             "GREATEST(ARRAY_LENGTH(arr)) - 1)) AS pos CROSS JOIN UNNEST(arr) AS col WITH OFFSET AS pos_2 "
             "WHERE pos = pos_2 OR (pos > (ARRAY_LENGTH(arr) - 1) AND pos_2 = (ARRAY_LENGTH(arr) - 1))"},
        Case{
            "explode_keeps_clauses", D::Spark, D::Trino,
            "SELECT DISTINCT id, EXPLODE(arr) AS `my x` FROM t JOIN u ON t.id = u.id WHERE t.k > 0 ORDER BY "
            "id LIMIT 5",
            "SELECT DISTINCT id, IF(_u.pos = _u_2.pos_2, _u_2.\"my x\") AS \"my x\" FROM t JOIN u ON t.id = "
            "u.id CROSS JOIN UNNEST(SEQUENCE(1, GREATEST(CARDINALITY(arr)))) AS _u(pos) CROSS JOIN "
            "UNNEST(arr) WITH ORDINALITY AS _u_2(\"my x\", pos_2) WHERE t.k > 0 AND (_u.pos = _u_2.pos_2 OR "
            "(_u.pos > CARDINALITY(arr) AND _u_2.pos_2 = CARDINALITY(arr))) ORDER BY id NULLS FIRST LIMIT 5"},
        Case{"posexplode_trino", D::Spark, D::Trino, "SELECT POSEXPLODE(arr) AS (p, v) FROM t",
             "SELECT IF(_u.pos = _u_2.p, _u_2.v) AS v, IF(_u.pos = _u_2.p, _u_2.p - 1) AS p FROM t CROSS "
             "JOIN UNNEST(SEQUENCE(1, GREATEST(CARDINALITY(arr)))) AS _u(pos) CROSS JOIN UNNEST(arr) WITH "
             "ORDINALITY AS _u_2(v, p) WHERE _u.pos = _u_2.p OR (_u.pos > CARDINALITY(arr) AND _u_2.p = "
             "CARDINALITY(arr))"},
        Case{"explode_two_arrays", D::Spark, D::Presto, "SELECT EXPLODE(a), EXPLODE(b) FROM t",
             "SELECT IF(_u.pos = _u_2.pos_2, _u_2.col) AS col, IF(_u.pos = _u_3.pos_3, _u_3.col_2) AS col_2 "
             "FROM t CROSS JOIN UNNEST(SEQUENCE(1, GREATEST(CARDINALITY(a), CARDINALITY(b)))) AS _u(pos) "
             "CROSS JOIN UNNEST(a) WITH ORDINALITY AS _u_2(col, pos_2) CROSS JOIN UNNEST(b) WITH ORDINALITY "
             "AS _u_3(col_2, pos_3) WHERE (_u.pos = _u_2.pos_2 OR (_u.pos > CARDINALITY(a) AND _u_2.pos_2 = "
             "CARDINALITY(a))) AND (_u.pos = _u_3.pos_3 OR (_u.pos > CARDINALITY(b) AND _u_3.pos_3 = "
             "CARDINALITY(b)))"},
        Case{"explode_without_from", D::Spark, D::Trino, "SELECT EXPLODE(ARRAY(1, 2))",
             "SELECT IF(_u.pos = _u_2.pos_2, _u_2.col) AS col FROM UNNEST(SEQUENCE(1, "
             "GREATEST(CARDINALITY(ARRAY[1, 2])))) AS _u(pos) CROSS JOIN UNNEST(ARRAY[1, 2]) WITH ORDINALITY "
             "AS _u_2(col, pos_2) WHERE _u.pos = _u_2.pos_2 OR (_u.pos > CARDINALITY(ARRAY[1, 2]) AND "
             "_u_2.pos_2 = CARDINALITY(ARRAY[1, 2]))"},
        Case{"explode_outer_refused", D::Spark, D::Trino, "SELECT EXPLODE_OUTER(arr) FROM t",
             "Unsupported: EXPLODE_OUTER is not supported in trino"},
        // A subscript below 1 is NULL in PostgreSQL; DuckDB counts a
        // negative one from the end of the list.
        Case{"postgres_negative_subscript_duckdb", D::PostgreSQL, D::DuckDB,
             "SELECT a[-1], a[0], a[2], a[n], j['k']",
             "SELECT a[NULL], a[0], a[2], a[CASE WHEN n > 0 THEN n END], j['k']"},
        Case{"duckdb_negative_subscript_postgres", D::DuckDB, D::PostgreSQL,
             "SELECT [10, 20, 30][-1], [10, 20, 30][-4], a[-1], a[-2], a[0], a[2]",
             "SELECT (ARRAY[10, 20, 30])[3], (ARRAY[10, 20, 30])[0], a[CARDINALITY(a)], a[CARDINALITY(a) - "
             "1], "
             "a[0], a[2]"},
        // PostgreSQL types no empty ARRAY[] by itself.
        Case{"duckdb_empty_list_postgres", D::DuckDB, D::PostgreSQL,
             "SELECT COUNT(x) FROM UNNEST([]) AS t(x)",
             "SELECT COUNT(x) FROM UNNEST(CAST(ARRAY[] AS TEXT[])) AS t(x)"},
        // PostgreSQL names the element column after the alias; DuckDB reads
        // that name as the table unless the alias names the columns.
        Case{
            "postgres_ordinality_alias_duckdb", D::PostgreSQL, D::DuckDB,
            "SELECT t, ordinality FROM UNNEST(ARRAY[5]) WITH ORDINALITY AS t, UNNEST(ARRAY[6]) WITH "
            "ORDINALITY "
            "AS u(x, o)",
            "SELECT t, ordinality FROM UNNEST([5]) WITH ORDINALITY AS t(t, ordinality) JOIN UNNEST([6]) WITH "
            "ORDINALITY AS u(x, o) ON TRUE"},
        Case{"duckdb_subscript_by_expression_postgres", D::DuckDB, D::PostgreSQL, "SELECT a[n - 3]",
             "SELECT a[CASE WHEN n - 3 < 0 THEN CARDINALITY(a) + 1 + (n - 3) ELSE n - 3 END]"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// T-SQL stops a recursive CTE after 100 levels: the lifted series adds
// MAXRECURSION 0 to the OPTION clause the query has, and keeps a cap the
// query sets itself.
TEST(DateArraysForTsql, RecursionCapIsLiftedOnceInTheOptionClause) {
  struct OptionCase {
    const char* option;  // null: the query has no OPTION clause
    const char* expected;
  };
  const OptionCase cases[] = {
      {nullptr, "OPTION(MAXRECURSION 0)"},
      {"OPTION(MAXDOP 1)", "OPTION(MAXDOP 1, MAXRECURSION 0)"},
      {"OPTION(maxrecursion 500)", "OPTION(maxrecursion 500)"},
  };
  for (const OptionCase& c : cases) {
    auto parsed = parse_sql_with_dialect_type(
        "SELECT d FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2025-01-01')) AS t(d)",
        DialectType::BigQuery, std::nullopt);
    ASSERT_TRUE(parsed.ok());
    Expression root = std::move(parsed->front());
    if (c.option) root.get<Kind::Select>().option = std::string(c.option);
    Result<Expression> lifted = lift_generated_date_arrays(std::move(root), DialectType::TSQL);
    ASSERT_TRUE(lifted.ok());
    const auto& select = lifted->get<Kind::Select>();
    ASSERT_TRUE(select.with && select.with->recursive);
    ASSERT_TRUE(select.option);
    EXPECT_EQ(*select.option, c.expected);
  }
  // Other targets of the rewrite have no such cap.
  auto parsed = parse_sql_with_dialect_type(
      "SELECT d FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2025-01-01')) AS t(d)", DialectType::BigQuery,
      std::nullopt);
  ASSERT_TRUE(parsed.ok());
  Result<Expression> mysql = lift_generated_date_arrays(std::move(parsed->front()), DialectType::MySQL);
  ASSERT_TRUE(mysql.ok());
  EXPECT_FALSE(mysql->get<Kind::Select>().option);
}

}  // namespace
}  // namespace tarnwick
