// The query-shape rewrites of the dialect pass lists and of the write side:
// QUALIFY, SEMI and ANTI joins, FULL joins, CTE column lists and nested
// CTEs, named windows, DISTINCT ON, BETWEEN in DELETE, the ORDER BY and
// limits of a UNION, the names of derived tables and their columns, and the
// aggregate shapes some targets lack (grouping sets, FILTER, COUNT(DISTINCT)
// of several values, percentiles beside other projections).
// Each case is a statement, its read and write dialects, and the text
// written (or the error) for the target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct Case {
  const char* name;
  const char* sql;
  D read;
  D write;
  const char* expected;  // the written text, or the error's text
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A refusal is expected from raise on (below raise the construct is written
// with a note).
std::string written(const Case& c) {
  const bool refused = std::string_view(c.expected).starts_with("Unsupported:");
  return refused ? dialect_cases::transpiled(c.sql, c.read, c.write, ErrorLevel::Raise)
                 : dialect_cases::transpiled(c.sql, c.read, c.write);
}

class QueryShape : public ::testing::TestWithParam<Case> {};

TEST_P(QueryShape, WritesTheTargetForm) { EXPECT_EQ(written(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Qualify, QueryShape,
    ::testing::Values(
        Case{"window_on_the_left",
             "SELECT a, b AS x FROM t QUALIFY ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) = 1",
             D::Snowflake, D::MySQL,
             "SELECT a, x FROM (SELECT a, b AS x, ROW_NUMBER() OVER (PARTITION BY a ORDER BY CASE WHEN b IS "
             "NULL THEN 1 ELSE 0 END, b) AS _w FROM t) _t WHERE _w = 1"},
        Case{"window_on_the_right", "SELECT a FROM t QUALIFY 1 = ROW_NUMBER() OVER (ORDER BY b)",
             D::Snowflake, D::PostgreSQL,
             "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (ORDER BY b) AS _w FROM t) _t WHERE 1 = _w"},
        Case{"bare_condition", "SELECT a FROM t QUALIFY SUM(b) OVER (PARTITION BY a) > 0 AND a > 1",
             D::Snowflake, D::PostgreSQL,
             "SELECT a FROM (SELECT a, SUM(b) OVER (PARTITION BY a) > 0 AND a > 1 AS _w FROM t) _t WHERE _w"},
        // An alias of the same select list names nothing there: its expression is used.
        Case{"condition_on_an_alias", "SELECT a, ROW_NUMBER() OVER (ORDER BY b) AS rn FROM t QUALIFY rn = 1",
             D::Snowflake, D::MySQL,
             "SELECT a, rn FROM (SELECT a, ROW_NUMBER() OVER (ORDER BY CASE WHEN b IS NULL THEN 1 ELSE 0 "
             "END, b) AS rn, ROW_NUMBER() OVER (ORDER BY CASE WHEN b IS NULL THEN 1 ELSE 0 END, b) AS _w "
             "FROM t) _t WHERE _w = 1"},
        // The outer query names what the derived table gives.
        Case{"qualified_and_unnamed_items",
             "SELECT t.a, a + 1 FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1", D::Snowflake,
             D::PostgreSQL,
             "SELECT a, _c1 FROM (SELECT t.a, a + 1 AS _c1, ROW_NUMBER() OVER (ORDER BY b) AS _w FROM t) _t "
             "WHERE _w = 1"},
        // ORDER BY and LIMIT act on the filtered rows.
        Case{
            "order_and_limit_move_out",
            "SELECT a, b AS x FROM t QUALIFY ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) = 1 ORDER BY x, c "
            "LIMIT 3",
            D::Snowflake, D::PostgreSQL,
            "SELECT a, x FROM (SELECT a, b AS x, c AS _o0, ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) AS "
            "_w "
            "FROM t) _t WHERE _w = 1 ORDER BY x, _o0 LIMIT 3"},
        Case{"distinct_moves_out", "SELECT DISTINCT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) <= 2",
             D::Snowflake, D::PostgreSQL,
             "SELECT DISTINCT a FROM (SELECT a, ROW_NUMBER() OVER (ORDER BY b) AS _w FROM t) _t WHERE _w <= "
             "2"},
        // The outputs of * are unknown: QUALIFY stays, and the target check reports it.
        Case{"star_is_reported",
             "SELECT * FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY CASE WHEN b IS NULL THEN 1 ELSE 0 END, b) "
             "= 1",
             D::Snowflake, D::MySQL,
             "SELECT * FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY CASE WHEN b IS NULL THEN 1 ELSE 0 END, b) "
             "= 1"},
        Case{"nested_query_untouched",
             "SELECT x FROM (SELECT a AS x FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1) AS s",
             D::Snowflake, D::DuckDB,
             "SELECT x FROM (SELECT a AS x FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1) AS s"},
        Case{"kept_for_a_target_with_qualify", "SELECT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1",
             D::Snowflake, D::DuckDB, "SELECT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1"}));

INSTANTIATE_TEST_SUITE_P(
    SemiAntiJoins, QueryShape,
    ::testing::Values(
        Case{
            "semi_and_anti_after_where",
            "SELECT a.x FROM a LEFT SEMI JOIN b ON a.id = b.id LEFT ANTI JOIN c ON a.id = c.id WHERE a.y > 0",
            D::Spark, D::PostgreSQL,
            "SELECT a.x FROM a WHERE a.y > 0 AND EXISTS(SELECT 1 FROM b WHERE a.id = b.id) AND NOT "
            "EXISTS(SELECT 1 FROM c WHERE a.id = c.id)"},
        Case{"alone_without_where", "SELECT a.x FROM a LEFT SEMI JOIN b ON a.id = b.id", D::Spark, D::MySQL,
             "SELECT a.x FROM a WHERE EXISTS(SELECT 1 FROM b WHERE a.id = b.id)"},
        // USING compares the named columns of the join's table and the source before it.
        Case{"using_columns", "SELECT a.x FROM a LEFT ANTI JOIN b AS bb USING (id, k)", D::Spark,
             D::PostgreSQL,
             "SELECT a.x FROM a WHERE NOT EXISTS(SELECT 1 FROM b AS bb WHERE a.id = bb.id AND a.k = bb.k)"},
        Case{
            "kept_joins_keep_their_order",
            "SELECT a.x FROM a JOIN d ON a.id = d.id LEFT SEMI JOIN b ON a.id = b.id LEFT JOIN e ON a.id = "
            "e.id",
            D::Spark, D::PostgreSQL,
            "SELECT a.x FROM a JOIN d ON a.id = d.id LEFT JOIN e ON a.id = e.id WHERE EXISTS(SELECT 1 FROM b "
            "WHERE a.id = b.id)"},
        Case{"sqlite_semi_and_anti",
             "SELECT p.id FROM p SEMI JOIN o ON o.pid = p.id ANTI JOIN o AS g ON g.pid = p.id WHERE p.id > 1",
             D::DuckDB, D::SQLite,
             "SELECT p.id FROM p WHERE p.id > 1 AND EXISTS(SELECT 1 FROM o WHERE o.pid = p.id) AND NOT "
             "EXISTS(SELECT 1 FROM o AS g WHERE g.pid = p.id)"}));

INSTANTIATE_TEST_SUITE_P(
    FullJoins, QueryShape,
    ::testing::Values(
        Case{
            "on_condition", "SELECT * FROM a FULL JOIN b ON a.id = b.id WHERE a.x > 0", D::PostgreSQL,
            D::MySQL,
            "SELECT * FROM a LEFT JOIN b ON a.id = b.id WHERE a.x > 0 UNION ALL SELECT * FROM a RIGHT JOIN b "
            "ON a.id = b.id WHERE a.x > 0 AND NOT EXISTS(SELECT 1 FROM a WHERE a.id = b.id)"},
        // The union takes the ORDER BY and the limit; a USING join excludes its matches too.
        Case{"using_order_limit", "SELECT id FROM a FULL JOIN b USING (id) ORDER BY id LIMIT 2",
             D::PostgreSQL, D::MySQL,
             "SELECT id FROM a LEFT JOIN b USING (id) UNION ALL SELECT id FROM a RIGHT JOIN b USING (id) "
             "WHERE NOT EXISTS(SELECT 1 FROM a WHERE a.id = b.id) ORDER BY CASE WHEN id IS NULL THEN 1 ELSE "
             "0 END, id LIMIT 2"},
        // Under USING, * lists the right side's columns first in a RIGHT join:
        // the branches would not line up. A qualified star lines up.
        Case{"using_bare_star_is_reported", "SELECT * FROM a FULL JOIN b USING (id)", D::PostgreSQL, D::MySQL,
             "Unsupported: FULL joins with USING under SELECT * is not supported in mysql"},
        Case{
            "using_qualified_star", "SELECT id, b.* FROM a FULL JOIN b USING (id)", D::PostgreSQL, D::MySQL,
            "SELECT id, b.* FROM a LEFT JOIN b USING (id) UNION ALL SELECT id, b.* FROM a RIGHT JOIN b USING "
            "(id) WHERE NOT EXISTS(SELECT 1 FROM a WHERE a.id = b.id)"},
        Case{"distinct_unites_without_all", "SELECT DISTINCT b.y FROM a FULL JOIN b ON a.id = b.id",
             D::PostgreSQL, D::MySQL,
             "SELECT DISTINCT b.y FROM a LEFT JOIN b ON a.id = b.id UNION SELECT DISTINCT b.y FROM a RIGHT "
             "JOIN "
             "b ON a.id = b.id WHERE NOT EXISTS(SELECT 1 FROM a WHERE a.id = b.id)"},
        // The left side of the join is everything before it.
        Case{"after_another_join", "SELECT * FROM a JOIN c ON a.k = c.k FULL JOIN b ON a.id = b.id",
             D::PostgreSQL, D::MySQL,
             "SELECT * FROM a JOIN c ON a.k = c.k LEFT JOIN b ON a.id = b.id UNION ALL SELECT * FROM a JOIN "
             "c ON "
             "a.k = c.k RIGHT JOIN b ON a.id = b.id WHERE NOT EXISTS(SELECT 1 FROM a JOIN c ON a.k = c.k "
             "WHERE "
             "a.id = b.id)"},
        Case{"aggregate_is_reported", "SELECT COUNT(*) FROM a FULL JOIN b ON a.id = b.id", D::PostgreSQL,
             D::MySQL,
             "Unsupported: FULL joins in a grouping or aggregating query is not supported in mysql"}));

INSTANTIATE_TEST_SUITE_P(
    CteColumnLists, QueryShape,
    ::testing::Values(
        Case{"pushed_into_aliases", "WITH t(x, y) AS (SELECT a, b AS c FROM u) SELECT x FROM t", D::Generic,
             D::BigQuery, "WITH t AS (SELECT a AS x, b AS y FROM u) SELECT x FROM t"},
        Case{"names_past_the_projections", "WITH t(x, y, z) AS (SELECT a, b FROM u) SELECT x FROM t",
             D::Generic, D::BigQuery, "WITH t AS (SELECT a AS x, b AS y FROM u) SELECT x FROM t"},
        // A set operation is named by its first branch.
        Case{"set_operation", "WITH t(x) AS (SELECT 1 UNION ALL SELECT 2) SELECT x FROM t", D::Generic,
             D::BigQuery, "WITH t AS (SELECT 1 AS x UNION ALL SELECT 2) SELECT x FROM t"},
        Case{"star_is_reported", "WITH t(x) AS (SELECT * FROM u) SELECT x FROM t", D::Generic, D::BigQuery,
             "Unsupported: CTE column lists over a * projection is not supported in bigquery"},
        // Nested WITH clauses: in a derived table, in a CTE body, on a set
        // operation.
        Case{"nested_in_derived_table",
             "SELECT * FROM (WITH t(x, y) AS (SELECT a, b AS c FROM u) SELECT x FROM t) AS s", D::Generic,
             D::BigQuery, "SELECT * FROM (WITH t AS (SELECT a AS x, b AS y FROM u) SELECT x FROM t) AS s"},
        Case{"nested_in_cte_body",
             "WITH s AS (WITH t(x) AS (SELECT a FROM u) SELECT x FROM t) SELECT x FROM s", D::Generic,
             D::BigQuery, "WITH s AS (WITH t AS (SELECT a AS x FROM u) SELECT x FROM t) SELECT x FROM s"},
        Case{"on_a_set_operation", "WITH t(x) AS (SELECT a FROM u) SELECT x FROM t UNION ALL SELECT x FROM t",
             D::Generic, D::BigQuery,
             "WITH t AS (SELECT a AS x FROM u) SELECT x FROM t UNION ALL SELECT x FROM t"},
        Case{"nested_star_is_reported", "SELECT * FROM (WITH t(x) AS (SELECT * FROM u) SELECT x FROM t) AS s",
             D::Generic, D::BigQuery,
             "Unsupported: CTE column lists over a * projection is not supported in bigquery"}));

INSTANTIATE_TEST_SUITE_P(
    DistinctOn, QueryShape,
    ::testing::Values(
        Case{"nulls_first_for_descending_keys", "SELECT DISTINCT ON (a) a, b FROM t ORDER BY a, b DESC",
             D::PostgreSQL, D::Spark,
             "SELECT a, b FROM (SELECT a AS a, b AS b, ROW_NUMBER() OVER (PARTITION BY a ORDER BY a NULLS "
             "LAST, b DESC NULLS FIRST) AS _row_number FROM t) AS _t WHERE _row_number = 1 ORDER BY a NULLS "
             "LAST, b DESC NULLS FIRST"},
        Case{"null_key_for_targets_without_nulls_first",
             "SELECT DISTINCT ON (a) a, b FROM t ORDER BY a, b DESC", D::PostgreSQL, D::MySQL,
             "SELECT a, b FROM (SELECT a AS a, b AS b, ROW_NUMBER() OVER (PARTITION BY a ORDER BY CASE WHEN "
             "a IS NULL THEN 1 ELSE 0 END, a, CASE WHEN CASE WHEN b IS NULL THEN 1 ELSE 0 END IS NULL THEN 1 "
             "ELSE 0 END DESC, CASE WHEN b IS NULL THEN 1 ELSE 0 END DESC, CASE WHEN b IS NULL THEN 1 ELSE 0 "
             "END DESC, b DESC) AS _row_number FROM t) AS _t WHERE _row_number = 1 ORDER BY CASE WHEN a IS "
             "NULL THEN 1 ELSE 0 END, a, CASE WHEN b IS NULL THEN 1 ELSE 0 END DESC, b DESC"},
        Case{"without_order_by", "SELECT DISTINCT ON (a) a, b FROM t", D::PostgreSQL, D::Snowflake,
             "SELECT a, b FROM (SELECT a AS a, b AS b, ROW_NUMBER() OVER (PARTITION BY a ORDER BY a) AS "
             "_row_number FROM t) AS _t WHERE _row_number = 1"},
        // The limit counts deduplicated rows.
        Case{"limit_moves_out", "SELECT DISTINCT ON (a) a, b AS c FROM t ORDER BY a, 2 LIMIT 5",
             D::PostgreSQL, D::Snowflake,
             "SELECT a, c FROM (SELECT a AS a, b AS c, ROW_NUMBER() OVER (PARTITION BY a ORDER BY a, b) AS "
             "_row_number FROM t) AS _t WHERE _row_number = 1 ORDER BY a, 2 LIMIT 5"},
        Case{"window_in_order_by",
             "SELECT DISTINCT ON (a) a, b FROM t ORDER BY a, ROW_NUMBER() OVER (ORDER BY b)", D::PostgreSQL,
             D::MySQL,
             "Unsupported: DISTINCT ON ordering by a window expression requires an additional query layer is "
             "not supported in mysql"},
        Case{"kept_for_postgresql", "SELECT DISTINCT ON (a) a, b FROM t ORDER BY a, b", D::PostgreSQL,
             D::DuckDB, "SELECT DISTINCT ON (a) a, b FROM t ORDER BY a, b"},
        Case{"starrocks_from_redshift", "SELECT DISTINCT ON (a) a, b FROM t ORDER BY a, b DESC", D::Redshift,
             D::StarRocks,
             "SELECT a, b FROM (SELECT a AS a, b AS b, ROW_NUMBER() OVER (PARTITION BY a ORDER BY a, CASE "
             "WHEN "
             "b IS NULL THEN 1 ELSE 0 END DESC, b DESC) AS _row_number FROM t) AS _t WHERE _row_number = 1 "
             "ORDER BY a, b DESC"},
        Case{"starrocks_from_postgresql", "SELECT DISTINCT ON (a) a, b FROM t ORDER BY a, b DESC",
             D::PostgreSQL, D::StarRocks,
             "SELECT a, b FROM (SELECT a AS a, b AS b, ROW_NUMBER() OVER (PARTITION BY a ORDER BY a, b DESC) "
             "AS "
             "_row_number FROM t) AS _t WHERE _row_number = 1 ORDER BY a, b DESC"}));

INSTANTIATE_TEST_SUITE_P(
    BetweenInDelete, QueryShape,
    ::testing::Values(Case{"both_forms", "DELETE FROM t WHERE a BETWEEN 1 AND 5 OR b NOT BETWEEN 2 AND 3",
                           D::Generic, D::StarRocks,
                           "DELETE FROM t WHERE a >= 1 AND a <= 5 OR b < 2 OR b > 3"},
                      // A SYMMETRIC range holds either order of its bounds.
                      Case{"symmetric", "DELETE FROM t WHERE a BETWEEN SYMMETRIC 5 AND 1", D::PostgreSQL,
                           D::StarRocks, "DELETE FROM t WHERE (a >= 5 AND a <= 1 OR a >= 1 AND a <= 5)"},
                      Case{"not_symmetric", "DELETE FROM t WHERE a NOT BETWEEN SYMMETRIC 5 AND 1",
                           D::PostgreSQL, D::StarRocks,
                           "DELETE FROM t WHERE ((a < 5 OR a > 1) AND (a < 1 OR a > 5))"},
                      Case{"select_untouched", "SELECT * FROM t WHERE a BETWEEN 1 AND 5", D::Generic,
                           D::StarRocks, "SELECT * FROM t WHERE a BETWEEN 1 AND 5"}));

INSTANTIATE_TEST_SUITE_P(
    UnionOrderLimit, QueryShape,
    ::testing::Values(
        Case{"order_and_limit", "SELECT a FROM t UNION SELECT a FROM u ORDER BY a LIMIT 5", D::Generic,
             D::ClickHouse,
             "SELECT * FROM (SELECT a FROM t UNION DISTINCT SELECT a FROM u) AS _l_0 ORDER BY a NULLS FIRST "
             "LIMIT 5"},
        Case{"tsql_top", "SELECT a FROM t UNION SELECT a FROM u ORDER BY a LIMIT 5", D::Generic, D::TSQL,
             "SELECT TOP 5 * FROM (SELECT a FROM t UNION SELECT a FROM u) AS _l_0 ORDER BY a"},
        Case{"offset_only", "SELECT a FROM t UNION ALL SELECT a FROM u OFFSET 10", D::Generic, D::ClickHouse,
             "SELECT * FROM (SELECT a FROM t UNION ALL SELECT a FROM u) AS _l_0 OFFSET 10"},
        Case{"intersect_untouched", "SELECT a FROM t INTERSECT DISTINCT SELECT a FROM u ORDER BY a",
             D::Generic, D::ClickHouse,
             "SELECT a FROM t INTERSECT DISTINCT SELECT a FROM u ORDER BY a NULLS FIRST"}));

INSTANTIATE_TEST_SUITE_P(
    Names, QueryShape,
    ::testing::Values(
        Case{"unnamed_derived_tables", "SELECT * FROM (VALUES (1, 2)) AS (a, b), (VALUES (3)) AS (c)",
             D::Generic, D::Spark, "SELECT * FROM (VALUES (1, 2)) AS _t0(a, b), (VALUES (3)) AS _t1(c)"},
        Case{"tsql_derived_table_columns", "SELECT s.a FROM (SELECT t.a, t.b + 1 AS c FROM t) AS s",
             D::Generic, D::TSQL, "SELECT s.a FROM (SELECT t.a AS a, t.b + 1 AS c FROM t) AS s"},
        Case{"tsql_derived_table_in_a_cte",
             "WITH c AS (SELECT x FROM (SELECT a FROM t) AS d) SELECT * FROM c", D::Generic, D::TSQL,
             "WITH c AS (SELECT x FROM (SELECT a AS a FROM t) AS d) SELECT * FROM c"},
        // A derived table needs a name in MySQL; the generated one passes
        // over the names the query already uses.
        Case{"mysql_derived_table_in_a_union", "SELECT COUNT(*) FROM (SELECT a FROM t) UNION SELECT 5",
             D::SQLite, D::MySQL, "SELECT COUNT(*) FROM (SELECT a FROM t) _q0 UNION SELECT 5"},
        Case{"generated_name_passes_over_a_table", "SELECT * FROM (SELECT a FROM t) JOIN _q0 ON TRUE",
             D::SQLite, D::MySQL, "SELECT * FROM (SELECT a FROM t) _q1 JOIN _q0 ON TRUE"},
        Case{"generated_name_passes_over_a_qualifier", "SELECT _Q0.a FROM (SELECT a FROM t)", D::SQLite,
             D::PostgreSQL, "SELECT _Q0.a FROM (SELECT a FROM t) _q1"}));

// A column alias list after a table or derived table, for the targets
// without one: a CTE column list renames by position, so the table's own
// columns need not be known.
INSTANTIATE_TEST_SUITE_P(
    ColumnAliasLists, QueryShape,
    ::testing::Values(
        Case{"table_in_a_join", "SELECT x.c FROM t AS x(c) JOIN u AS y(d) ON x.c = y.d", D::PostgreSQL,
             D::MySQL,
             "SELECT x.c FROM (WITH _tarnwick_columns(c) AS (SELECT * FROM t) SELECT * FROM "
             "_tarnwick_columns) "
             "AS x JOIN (WITH _tarnwick_columns(d) AS (SELECT * FROM u) SELECT * FROM _tarnwick_columns) AS "
             "y ON "
             "x.c = y.d"},
        // The table may carry the alias's own name: the CTE does not.
        Case{"table_named_as_its_alias", "SELECT t.c FROM t AS t(c)", D::PostgreSQL, D::SQLite,
             "SELECT t.c FROM (WITH _tarnwick_columns(c) AS (SELECT * FROM t) SELECT * FROM "
             "_tarnwick_columns) AS "
             "t"},
        Case{"union_derived_table", "SELECT * FROM (SELECT 1 AS a UNION ALL SELECT 2) AS x(c)", D::PostgreSQL,
             D::MySQL,
             "SELECT * FROM (WITH _tarnwick_columns(c) AS (SELECT 1 AS a UNION ALL SELECT 2) SELECT * FROM "
             "_tarnwick_columns) AS x"},
        Case{"kept_where_the_target_has_lists", "SELECT * FROM t AS x(c)", D::PostgreSQL, D::DuckDB,
             "SELECT * FROM t AS x(c)"}));

// Grouping sets for SQLite, and for MySQL where WITH ROLLUP cannot say the
// query: one GROUP BY per set in a UNION ALL, the grouped expressions a set
// leaves out as NULL, GROUPING as the number of its set.
INSTANTIATE_TEST_SUITE_P(
    GroupingSetsAsUnions, QueryShape,
    ::testing::Values(
        Case{"grouping_sets_with_grouping_pair",
             "SELECT a, b, GROUPING(a, b), SUM(b) FROM t GROUP BY GROUPING SETS ((a), (b), ())",
             D::PostgreSQL, D::SQLite,
             "SELECT * FROM (SELECT a, NULL AS b, 1 AS grouping, SUM(b) FROM t GROUP BY a UNION ALL SELECT "
             "NULL "
             "AS a, b, 2, SUM(b) FROM t GROUP BY b UNION ALL SELECT NULL AS a, NULL AS b, 3, SUM(b) FROM t) "
             "AS "
             "_tarnwick_grouping"},
        // The empty set's branch without an aggregate reads its one row from
        // a count of the rows; HAVING filters that row with the set's NULLs.
        Case{"empty_set_without_aggregate",
             "SELECT a, GROUPING(a) FROM t WHERE a > 1 GROUP BY ROLLUP (a) HAVING a IS NULL OR a > 2",
             D::PostgreSQL, D::SQLite,
             "SELECT * FROM (SELECT a, 0 AS grouping FROM t WHERE a > 1 GROUP BY a HAVING a IS NULL OR a > 2 "
             "UNION ALL SELECT NULL AS a, 1 FROM (SELECT COUNT(*) AS _tarnwick_rows FROM t WHERE a > 1) AS "
             "_tarnwick_rows WHERE NULL IS NULL OR NULL > 2) AS _tarnwick_grouping"},
        // ORDER BY moves to an outer query; GROUPING in it is computed per branch.
        Case{"order_by_grouping_mysql",
             "SELECT a, COUNT(*) FROM t GROUP BY ROLLUP (a) ORDER BY GROUPING(a), a", D::PostgreSQL, D::MySQL,
             "SELECT a, _c1 FROM (SELECT a, COUNT(*) AS _c1, 0 AS _tarnwick_grouping_0, 0 AS "
             "_tarnwick_grouping_1 FROM t GROUP BY a UNION ALL SELECT NULL AS a, COUNT(*) AS _c1, 1 AS "
             "_tarnwick_grouping_0, 1 AS _tarnwick_grouping_1 FROM t) AS _tarnwick_grouping ORDER BY CASE "
             "WHEN "
             "_tarnwick_grouping_0 IS NULL THEN 1 ELSE 0 END, _tarnwick_grouping_1, CASE WHEN a IS NULL THEN "
             "1 "
             "ELSE 0 END, a"},
        Case{"one_operand_of_a_union", "SELECT a, COUNT(*) FROM t GROUP BY CUBE (a) UNION SELECT 1, 2",
             D::PostgreSQL, D::SQLite,
             "SELECT * FROM (SELECT a, COUNT(*) FROM t GROUP BY a UNION ALL SELECT NULL AS a, COUNT(*) FROM "
             "t) AS "
             "_tarnwick_grouping UNION SELECT 1, 2"},
        Case{"with_rollup_marker_sqlite", "SELECT a, COUNT(*) FROM t GROUP BY a WITH ROLLUP", D::MySQL,
             D::SQLite,
             "SELECT * FROM (SELECT a, COUNT(*) FROM t GROUP BY a UNION ALL SELECT NULL AS a, COUNT(*) FROM "
             "t) AS "
             "_tarnwick_grouping"},
        Case{"with_rollup_marker_postgresql", "SELECT a, COUNT(*) FROM t GROUP BY a WITH ROLLUP", D::MySQL,
             D::PostgreSQL, "SELECT a, COUNT(*) FROM t GROUP BY ROLLUP(a)"},
        Case{"plain_rollup_stays_with_rollup_mysql", "SELECT a, COUNT(*) FROM t GROUP BY ROLLUP (a)",
             D::PostgreSQL, D::MySQL, "SELECT a, COUNT(*) FROM t GROUP BY a WITH ROLLUP"},
        // A window over the sets' rows, or a column spelled otherwise than
        // the grouping, has no branch form: reported.
        Case{"window_refused", "SELECT a, SUM(SUM(b)) OVER () FROM t GROUP BY ROLLUP (a)", D::PostgreSQL,
             D::SQLite, "Unsupported: CUBE, ROLLUP and GROUPING SETS is not supported in sqlite"},
        Case{"other_spelling_refused", "SELECT t.a, COUNT(*) FROM t GROUP BY ROLLUP (a)", D::PostgreSQL,
             D::SQLite, "Unsupported: CUBE, ROLLUP and GROUPING SETS is not supported in sqlite"}));

// PIVOT for the targets without it, over a source that names its columns:
// one CASE aggregate per value, grouped by the source's other columns.
INSTANTIATE_TEST_SUITE_P(
    PivotAsCaseAggregates, QueryShape,
    ::testing::Values(
        Case{"value_alias", "SELECT * FROM (SELECT a, b FROM t) AS s PIVOT (sum(b) FOR a IN (1 AS one, 2))",
             D::DuckDB, D::PostgreSQL,
             "SELECT * FROM (SELECT SUM(CASE WHEN a = 1 THEN b END) AS \"one\", SUM(CASE WHEN a = 2 THEN b "
             "END) "
             "AS \"2\" FROM (SELECT a, b FROM t) AS s) AS _tarnwick_pivot"},
        Case{"two_for_columns_grouped",
             "SELECT * FROM (SELECT a, b, a % 2 AS k FROM t) PIVOT (count(*) FOR a IN (1, 2) b IN (10, 20))",
             D::DuckDB, D::MySQL,
             "SELECT * FROM (SELECT k, COUNT(CASE WHEN a = 1 AND b = 10 THEN 1 END) AS `1_10`, COUNT(CASE "
             "WHEN a "
             "= 1 AND b = 20 THEN 1 END) AS `1_20`, COUNT(CASE WHEN a = 2 AND b = 10 THEN 1 END) AS `2_10`, "
             "COUNT(CASE WHEN a = 2 AND b = 20 THEN 1 END) AS `2_20` FROM (SELECT a, b, a % 2 AS k FROM t) "
             "_tarnwick_pivot_source GROUP BY k) AS _tarnwick_pivot"},
        Case{"statement_with_aliases",
             "PIVOT (SELECT a, b FROM t) ON a IN (1, 2) USING sum(b) AS total, count(*) AS n", D::DuckDB,
             D::SQLite,
             "SELECT SUM(CASE WHEN a = 1 THEN b END) AS \"1_total\", COUNT(CASE WHEN a = 1 THEN 1 END) AS "
             "\"1_n\", "
             "SUM(CASE WHEN a = 2 THEN b END) AS \"2_total\", COUNT(CASE WHEN a = 2 THEN 1 END) AS \"2_n\" "
             "FROM "
             "(SELECT a, b FROM t) _tarnwick_pivot_source"},
        Case{"statement_group_by", "PIVOT (SELECT a, b FROM t) ON a IN (1, 2) USING sum(b) GROUP BY b",
             D::DuckDB, D::PostgreSQL,
             "SELECT b, SUM(CASE WHEN a = 1 THEN b END) AS \"1\", SUM(CASE WHEN a = 2 THEN b END) AS \"2\" "
             "FROM "
             "(SELECT a, b FROM t) _tarnwick_pivot_source GROUP BY b"},
        // A bare table's other columns are unknown; a value that is not a
        // literal, and an aggregate where a NULL counts, have no CASE form.
        Case{"bare_table_refused", "SELECT * FROM t PIVOT (sum(b) FOR a IN (1, 2))", D::DuckDB, D::PostgreSQL,
             "Unsupported: PIVOT is not supported in postgresql"},
        Case{"column_value_refused", "SELECT * FROM (SELECT a, b FROM t) PIVOT (sum(b) FOR a IN (c, 2))",
             D::DuckDB, D::SQLite, "Unsupported: PIVOT is not supported in sqlite"},
        Case{"first_refused", "SELECT * FROM (SELECT a, b FROM t) PIVOT (first(b) FOR a IN (1, 2))",
             D::DuckDB, D::PostgreSQL, "Unsupported: PIVOT is not supported in postgresql"}));

// FILTER for MySQL, which has none: moved into the argument of the
// aggregates that skip NULLs; one where a NULL counts is reported.
INSTANTIATE_TEST_SUITE_P(
    AggregateFilters, QueryShape,
    ::testing::Values(
        Case{"count_star_and_avg", "SELECT COUNT(*) FILTER (WHERE y > 0), AVG(x) FILTER (WHERE y > 0) FROM t",
             D::PostgreSQL, D::MySQL,
             "SELECT COUNT(CASE WHEN y > 0 THEN 1 END), AVG(CASE WHEN y > 0 THEN x END) FROM t"},
        Case{"distinct_ordered_string_aggregate",
             "SELECT string_agg(DISTINCT c, ',' ORDER BY c) FILTER (WHERE s > 0) FROM t", D::PostgreSQL,
             D::MySQL,
             "SELECT GROUP_CONCAT(DISTINCT CASE WHEN s > 0 THEN c END ORDER BY c SEPARATOR ',') FROM t"},
        // A percentile's condition goes into its sort key, not its fraction.
        Case{"percentile_sort_key",
             "SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY x) FILTER (WHERE y > 0) FROM t",
             D::PostgreSQL, D::MySQL,
             "SELECT MIN(_tarnwick_percentile._tarnwick_projection_0) AS percentile_cont FROM (SELECT "
             "PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY CASE WHEN y > 0 THEN x END) OVER () AS "
             "_tarnwick_projection_0 FROM t) AS _tarnwick_percentile"},
        // JSON_ARRAYAGG keeps a NULL: the CASE form would add one per row
        // that fails.
        Case{"json_arrayagg_refused", "SELECT JSON_ARRAYAGG(x) FILTER (WHERE y > 0) FROM t", D::PostgreSQL,
             D::MySQL,
             "Unsupported: aggregate FILTER without a verified CASE rewrite is not supported in mysql"}));

// COUNT(DISTINCT) of several values as one JSON array: several arguments
// skip a row with a NULL value, a row value counts it.
INSTANTIATE_TEST_SUITE_P(
    CountDistinctRows, QueryShape,
    ::testing::Values(
        Case{"three_arguments_sqlite", "SELECT COUNT(DISTINCT a, b, c) FROM t", D::MySQL, D::SQLite,
             "SELECT COUNT(DISTINCT CASE WHEN a IS NOT NULL AND b IS NOT NULL AND c IS NOT NULL THEN "
             "JSON_ARRAY(a, b, c) END) FROM t"},
        Case{"row_value_sqlite", "SELECT COUNT(DISTINCT (a, b)) FROM t", D::PostgreSQL, D::SQLite,
             "SELECT COUNT(DISTINCT JSON_ARRAY(a, b)) FROM t"},
        Case{"arguments_kept_for_mysql", "SELECT COUNT(DISTINCT a, b) FROM t", D::MySQL, D::MySQL,
             "SELECT COUNT(DISTINCT a, b) FROM t"},
        Case{"row_value_kept_for_duckdb", "SELECT COUNT(DISTINCT (a, b)) FROM t", D::PostgreSQL, D::DuckDB,
             "SELECT COUNT(DISTINCT (a, b)) FROM t"}));

// Percentiles beside other projections of an ungrouped query: one scalar
// subquery each over the query's sources and WHERE; the outer query keeps
// its sources only where another projection aggregates over them.
INSTANTIATE_TEST_SUITE_P(
    PercentileProjections, QueryShape,
    ::testing::Values(
        Case{"beside_aggregates_sqlite",
             "SELECT COUNT(*), MAX(n), percentile_disc(0.5) WITHIN GROUP (ORDER BY n) AS m FROM nums WHERE n "
             "> 2",
             D::PostgreSQL, D::SQLite,
             "SELECT COUNT(*), MAX(n), (SELECT MIN(_tarnwick_value) FROM (SELECT n AS _tarnwick_value, "
             "CUME_DIST() OVER (ORDER BY n) AS _tarnwick_share FROM nums WHERE (n > 2) AND (n IS NOT NULL)) "
             "AS "
             "_tarnwick_percentile WHERE _tarnwick_share >= 0.5) AS m FROM nums WHERE n > 2"},
        Case{"beside_a_constant_sqlite", "SELECT 1, percentile_disc(0.5) WITHIN GROUP (ORDER BY n) FROM nums",
             D::PostgreSQL, D::SQLite,
             "SELECT 1, (SELECT MIN(_tarnwick_value) FROM (SELECT n AS _tarnwick_value, CUME_DIST() OVER "
             "(ORDER "
             "BY n) AS _tarnwick_share FROM nums WHERE n IS NOT NULL) AS _tarnwick_percentile WHERE "
             "_tarnwick_share >= 0.5)"},
        // The WITH stays on the outer query, whose subqueries read it.
        Case{"beside_count_mysql_with_cte",
             "WITH c AS (SELECT n FROM nums) SELECT COUNT(*), percentile_disc(0.5) WITHIN GROUP (ORDER BY n) "
             "FROM c",
             D::PostgreSQL, D::MySQL,
             "WITH c AS (SELECT n FROM nums) SELECT COUNT(*), (SELECT MIN(_tarnwick_percentile._tarnwick_"
             "projection_0) AS percentile_disc FROM (SELECT PERCENTILE_DISC(0.5) WITHIN GROUP (ORDER BY n) "
             "OVER "
             "() AS _tarnwick_projection_0 FROM c) AS _tarnwick_percentile) FROM c"},
        Case{"grouped_refused_sqlite",
             "SELECT g, COUNT(*), percentile_disc(0.5) WITHIN GROUP (ORDER BY n) FROM nums GROUP BY g",
             D::PostgreSQL, D::SQLite,
             "Unsupported: PERCENTILE_CONT and PERCENTILE_DISC other than the projections of an ungrouped "
             "query "
             "is not supported in sqlite"}));

INSTANTIATE_TEST_SUITE_P(
    NestedCtes, QueryShape,
    ::testing::Values(
        Case{"hoisted_in_reading_order",
             "WITH a AS (WITH b AS (SELECT 1 AS x) SELECT x FROM b) SELECT * FROM a JOIN (WITH c AS (SELECT "
             "2 AS "
             "y) SELECT y FROM c) AS s ON TRUE",
             D::Generic, D::Spark,
             "WITH b AS (SELECT 1 AS x), a AS (SELECT x FROM b), c AS (SELECT 2 AS y) SELECT * FROM a JOIN "
             "(SELECT y FROM c) AS s ON TRUE"},
        Case{"recursive_makes_the_top_recursive",
             "SELECT * FROM (WITH RECURSIVE r AS (SELECT 1 AS n) SELECT n FROM r) AS s", D::Generic, D::Spark,
             "WITH RECURSIVE r AS (SELECT 1 AS n) SELECT * FROM (SELECT n FROM r) AS s"},
        Case{"innermost_first",
             "WITH a AS (WITH b AS (WITH c AS (SELECT 1 AS x) SELECT x FROM c) SELECT x FROM b) SELECT x "
             "FROM a",
             D::Generic, D::Spark,
             "WITH c AS (SELECT 1 AS x), b AS (SELECT x FROM c), a AS (SELECT x FROM b) SELECT x FROM a"},
        // Found in CTE bodies, a clash leaves every level where it was.
        Case{
            "clashing_names_in_cte_bodies_stay",
            "WITH a AS (WITH c AS (SELECT 1 AS x) SELECT x FROM c), b AS (WITH c AS (SELECT 2 AS x) SELECT x "
            "FROM c) SELECT * FROM a JOIN b ON TRUE",
            D::Generic, D::Spark,
            "WITH a AS (WITH c AS (SELECT 1 AS x) SELECT x FROM c), b AS (WITH c AS (SELECT 2 AS x) SELECT x "
            "FROM c) SELECT * FROM a JOIN b ON TRUE"},
        // Two CTEs of one name would hide each other at the top.
        Case{
            "clashing_names_stay",
            "WITH c AS (SELECT 1 AS x) SELECT * FROM c JOIN (WITH c AS (SELECT 2 AS y) SELECT y FROM c) AS s "
            "ON TRUE",
            D::Generic, D::Spark,
            "WITH c AS (SELECT 1 AS x) SELECT * FROM c JOIN (WITH c AS (SELECT 2 AS y) SELECT y FROM c) AS s "
            "ON TRUE"}));

INSTANTIATE_TEST_SUITE_P(
    NamedWindows, QueryShape,
    ::testing::Values(
        Case{"inlined", "SELECT a, SUM(b) OVER w AS s FROM t WINDOW w AS (PARTITION BY a ORDER BY c)",
             D::Generic, D::Presto,
             "SELECT a, SUM(b) OVER (PARTITION BY a ORDER BY c NULLS FIRST) AS s FROM t"},
        Case{"own_order_kept",
             "SELECT SUM(b) OVER (w ORDER BY d) FROM t WINDOW w AS (PARTITION BY a ORDER BY c)", D::Generic,
             D::Presto, "SELECT SUM(b) OVER (PARTITION BY a ORDER BY d NULLS FIRST) FROM t"},
        // Below the top of a projection, and through a definition built on another.
        Case{"nested_and_chained",
             "SELECT 1 + SUM(b) OVER w2 FROM t WINDOW w1 AS (PARTITION BY a), w2 AS (w1 ORDER BY c)",
             D::Generic, D::Redshift,
             "SELECT 1 + SUM(b) OVER (PARTITION BY a ORDER BY c NULLS FIRST) FROM t"}));

INSTANTIATE_TEST_SUITE_P(
    LikeQuantifiers, QueryShape,
    ::testing::Values(Case{"all_inside_or", "SELECT * FROM t WHERE a LIKE ALL ('x%', 'y%') OR b = 1",
                           D::Snowflake, D::DuckDB,
                           "SELECT * FROM t WHERE (a LIKE 'x%' AND a LIKE 'y%') OR b = 1"},
                      Case{"any_under_and", "SELECT * FROM t WHERE c = 1 AND a LIKE ANY ('x%', 'y%')",
                           D::Snowflake, D::DuckDB,
                           "SELECT * FROM t WHERE c = 1 AND (a LIKE 'x%' OR a LIKE 'y%')"}));

}  // namespace
}  // namespace tarnwick
