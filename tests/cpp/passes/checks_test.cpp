// The read-only checks of transpiling, over trees parsed in the read
// dialect: which feature each reports for which target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "parser/parse.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "support/roundtrip.h"
#include "support/support.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;

// Parses SQL in a read dialect, or builds nodes by hand where a test needs a certain shape or
// mark, and runs the transpile checks on the tree for a chosen target. feature() reduces the
// returned Status to text, with "" for no finding, so one table column expresses both outcomes.
// The TargetSupport tables run check_target_support without and with the facts of the parse, and
// the corpus sweep at the end repeats that comparison on whole files of statements. In between
// stand the narrower checks and a table of the generator flags that select rules. A failed parse
// is recorded and gives a default Expression.
Expression tree(std::string_view sql, D read) {
  auto r = parse_sql(dialect_of_type(read), sql, ComplexityGuardOptions{});
  // GoogleTest evaluates the streamed operands only when the expectation fails, so error() is not
  // read from a successful result.
  EXPECT_TRUE(r.ok()) << sql << ": " << r.error().to_string();
  if (!r.ok() || r->empty()) return Expression();
  return std::move(r->front());
}

// Builds options that differ from the defaults in two fields. max bounds how many findings the
// joined message spells out; the rest are summed up as "... and N more". With the default of 3, a
// statement with three findings is still shown in full.
TranspileOptions level(L l, std::uint64_t max = 3) {
  TranspileOptions o;
  o.unsupported_level = l;
  o.max_unsupported = max;
  return o;
}

// The feature text of the failure, or "" when the check passes.
std::string feature(const Status& s) { return s.ok() ? std::string() : s.error().message; }

// read serves twice, as the dialect the text is parsed in and as the source dialect passed to the
// check. A row can therefore show that the same SQL is refused from one source and accepted from
// another.
struct TargetCase {
  const char* sql;
  D read;
  D write;
  const char* expected;  // "" for no finding
};
// The test names are plain indexes, so this label is what identifies a failing row: the read
// dialect, the SQL and the target.
void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << test_support::case_label(c.read, c.sql) << " -> " << dialect_name(c.write);
}

// Has no state of its own. The instantiations below share its one test body, and their prefixes
// (Rules, PostgresSource, TsqlRuleKinds, Constructs) keep the equal case numbers apart.
class TargetSupport : public ::testing::TestWithParam<TargetCase> {};

// The facts of the parse's one statement (unknown where it failed).
TreeFacts facts_of(std::string_view sql, D read) {
  // The parser fills one entry for each statement. The facts come from a second parse of the same
  // text, so the test body holds a tree and facts that were made separately but describe the same
  // statement.
  std::vector<TreeFacts> facts;
  auto r = parse_sql(sql, read, ComplexityGuardOptions{}, &facts);
  // One set of facts can stand for the text only if the text is exactly one statement. Otherwise a
  // default value is returned, which the test's check of known turns into a failure.
  if (!r.ok() || facts.size() != 1) return TreeFacts{};
  return facts.front();
}

// With the statement's facts, the check may pass over a tree that holds no
// kind the pair's rules look at: it finds the same.
TEST_P(TargetSupport, ReportsTheFeatureUnderRaise) {
  const TargetCase& c = GetParam();
  Expression t = tree(c.sql, c.read);
  // Without facts the check has to look at the tree itself, which makes this the reference result
  // for the second call below.
  EXPECT_EQ(feature(check_target_support(t, c.read, c.write, level(L::Raise))), c.expected);
  const TreeFacts facts = facts_of(c.sql, c.read);
  // Unknown facts give the check no ground to pass over a tree, so the comparison below would
  // prove nothing about that shortcut if they were let through.
  EXPECT_TRUE(facts.known);
  // The expected text is the same as without facts. A rule whose node kinds are missing from the
  // shortcut's selection would return "" here while the call above still reports the feature.
  EXPECT_EQ(feature(check_target_support(t, c.read, c.write, level(L::Raise), &facts)), c.expected);
}

// The rows come in pairs that show where a rule ends. EXPLODE from Spark passes for Hive and is
// refused for MySQL; a RANGE frame from 1 PRECEDING is refused for Fabric, one from UNBOUNDED
// PRECEDING is not. The UNION row has DISTINCT ON in both branches and expects the feature once,
// so equal findings are merged. Generic to generic still reports DISTINCT ON. Case names are
// positions in this list, so a row inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Rules, TargetSupport,
    ::testing::Values(
        TargetCase{"SELECT DISTINCT ON (a) a FROM t", D::Generic, D::Generic, "DISTINCT ON"},
        TargetCase{"SELECT DISTINCT ON (a) a FROM t", D::PostgreSQL, D::PostgreSQL, ""},
        TargetCase{"SELECT DISTINCT ON (a) a FROM t", D::PostgreSQL, D::DuckDB, ""},
        TargetCase{"SELECT DISTINCT ON (a) a FROM t UNION SELECT DISTINCT ON (b) b FROM u", D::PostgreSQL,
                   D::MySQL, "DISTINCT ON"},
        TargetCase{"SELECT UNNEST(x)", D::PostgreSQL, D::BigQuery, ""},
        TargetCase{"SELECT UNNEST(x)", D::PostgreSQL, D::MySQL, "UNNEST"},
        TargetCase{"SELECT EXPLODE(x)", D::Spark, D::Hive, ""},
        TargetCase{"SELECT EXPLODE(x)", D::Spark, D::MySQL, "EXPLODE"},
        TargetCase{"SELECT ARRAY_AGG(x) FROM t", D::PostgreSQL, D::SQLite, "ARRAY_AGG"},
        TargetCase{"WITH RECURSIVE c AS (SELECT 1) SELECT * FROM c", D::PostgreSQL, D::Hive,
                   "recursive CTEs"},
        TargetCase{"WITH RECURSIVE c AS (SELECT 1) SELECT * FROM c", D::Generic, D::TSQL, ""},
        TargetCase{"SELECT * FROM a JOIN b USING (x)", D::Generic, D::TSQL, "JOIN USING clauses"},
        TargetCase{"SELECT * FROM a NATURAL JOIN b", D::Generic, D::Fabric, "NATURAL JOIN"},
        TargetCase{"SELECT SUM(x) OVER (ORDER BY y RANGE BETWEEN 1 PRECEDING AND CURRENT ROW) FROM t",
                   D::Generic, D::Fabric, "value-offset RANGE window frames"},
        TargetCase{"SELECT SUM(x) OVER (ORDER BY y RANGE BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) FROM t",
                   D::Generic, D::Fabric, ""},
        TargetCase{"SELECT TO_CHAR(x) FROM t", D::Snowflake, D::ClickHouse,
                   "Snowflake TO_CHAR overload or dynamic format"},
        // Sources whose rules look only at some kinds: each construct deep
        // in an expression or a nested query is still found.
        TargetCase{"WITH RECURSIVE c AS (SELECT 1) SELECT * FROM c", D::DuckDB, D::Hive, "recursive CTEs"},
        TargetCase{"SELECT 1 + (SELECT DISTINCT ON (a) a FROM t)", D::DuckDB, D::MySQL, "DISTINCT ON"},
        TargetCase{"SELECT COALESCE(UNNEST(x), 0) + 1 FROM t", D::DuckDB, D::MySQL, "UNNEST"},
        TargetCase{"SELECT 1 + SIZE(EXPLODE(x)) FROM t", D::Spark, D::SQLite, "EXPLODE"},
        TargetCase{"SELECT CASE WHEN a THEN ARRAY_AGG(x) END FROM t", D::DuckDB, D::Oracle, "ARRAY_AGG"},
        TargetCase{"SELECT a + b * 2, 'x' || c FROM t WHERE d = 1", D::DuckDB, D::MySQL, ""}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return "case_" + std::to_string(info.index); });

// These rules depend on the arguments as well as on the name. JSON_BUILD_OBJECT with two arguments
// passes for T-SQL and with three is refused, as the last key has no value; MySQL refuses even the
// paired form. TRANSLATE needs lengths known to be equal: 'abc' to 'xyz' is 3 and 3 and passes,
// 'abc' to 'xy' is 3 and 2, and a column has no known length. Quoting int4 turns the type-name
// cast into an ordinary call. The last row shows the date rule bound to PostgreSQL as source,
// since CockroachDB passes with the same SQL.
INSTANTIATE_TEST_SUITE_P(
    PostgresSource, TargetSupport,
    ::testing::Values(
        TargetCase{"SELECT json_build_object('a', 1)", D::PostgreSQL, D::TSQL, ""},
        TargetCase{"SELECT json_build_object('a', 1, 'b')", D::PostgreSQL, D::TSQL,
                   "PostgreSQL JSON_BUILD_OBJECT"},
        TargetCase{"SELECT json_build_object('a', 1)", D::PostgreSQL, D::MySQL,
                   "PostgreSQL JSON_BUILD_OBJECT"},
        TargetCase{"SELECT a FROM t GROUP BY GROUPING SETS ((a, b), (c))", D::PostgreSQL, D::Fabric, ""},
        TargetCase{"SELECT a FROM t WHERE (a, b) = (1, 2)", D::PostgreSQL, D::Fabric,
                   "PostgreSQL row/composite values"},
        TargetCase{"SELECT CAST(x AS TEXT) FROM t", D::PostgreSQL, D::TSQL, ""},
        TargetCase{"SELECT translate(s, 'abc', 'xyz') FROM t", D::PostgreSQL, D::TSQL, ""},
        TargetCase{
            "SELECT translate(s, 'abc', 'xy') FROM t", D::PostgreSQL, D::TSQL,
            "PostgreSQL TRANSLATE with source and replacement lengths that differ or cannot be proven equal"},
        TargetCase{
            "SELECT translate(s, col, 'xy') FROM t", D::PostgreSQL, D::TSQL,
            "PostgreSQL TRANSLATE with source and replacement lengths that differ or cannot be proven equal"},
        TargetCase{"SELECT unistr(s) FROM t", D::PostgreSQL, D::TSQL, "PostgreSQL UNISTR"},
        TargetCase{"SELECT unistr(s) FROM t", D::PostgreSQL, D::Fabric, ""},
        TargetCase{"SELECT int4(x) FROM t", D::PostgreSQL, D::TSQL, "PostgreSQL type-name function casts"},
        TargetCase{"SELECT \"int4\"(x) FROM t", D::PostgreSQL, D::TSQL, ""},
        TargetCase{"SELECT DATE '2020-01-01' - d FROM t", D::PostgreSQL, D::Fabric,
                   "PostgreSQL date subtraction with an unresolved column type"},
        TargetCase{"SELECT DATE '2020-01-01' - d FROM t", D::CockroachDB, D::Fabric, ""}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return "case_" + std::to_string(info.index); });

// The T-SQL rules, each reached through the kinds of its own group: found
// on the node of that kind, also deep in a nested query.
INSTANTIATE_TEST_SUITE_P(
    TsqlRuleKinds, TargetSupport,
    ::testing::Values(
        TargetCase{"SELECT a FROM t WHERE (a, b) = (SELECT 1, 2)", D::DuckDB, D::TSQL,
                   "row-value subquery comparisons"},
        TargetCase{"SELECT a FROM t WHERE (a, b) IN (VALUES (1, 2))", D::DuckDB, D::TSQL,
                   "row-value VALUES membership comparisons"},
        // A row value written as a call, with no tuple in the tree.
        TargetCase{"SELECT a FROM t WHERE ROW(a, b) = (SELECT 1, 2)", D::DuckDB, D::TSQL,
                   "row-value subquery comparisons"},
        TargetCase{"SELECT a FROM t WHERE ROW(a, b) IN (SELECT 1, 2)", D::DuckDB, D::TSQL,
                   "row-value subquery comparisons"},
        TargetCase{"SELECT a FROM t WHERE a = (SELECT 1) AND b IN (SELECT 2)", D::DuckDB, D::TSQL, ""},
        TargetCase{"SELECT COUNT(t.*) FROM t", D::DuckDB, D::TSQL, "qualified whole-row aggregate arguments"},
        TargetCase{"SELECT SUM((SELECT 1)) FROM t", D::DuckDB, D::TSQL,
                   "aggregate arguments containing subqueries"},
        // The query deep in the argument, and a star only in COUNT(*).
        TargetCase{"SELECT MAX(1 + COALESCE((SELECT MIN(b) FROM u), 0)) FROM t", D::DuckDB, D::TSQL,
                   "aggregate arguments containing subqueries"},
        TargetCase{"SELECT COUNT(*), MAX(a) FROM t WHERE a IN (SELECT b FROM u)", D::DuckDB, D::TSQL, ""},
        TargetCase{"SELECT STRING_AGG(DISTINCT a, ',') FROM t", D::DuckDB, D::TSQL,
                   "STRING_AGG with DISTINCT"},
        TargetCase{"SELECT * FROM t AS x(a, b)", D::DuckDB, D::TSQL,
                   "column alias lists on base or joined table references"},
        TargetCase{"SELECT 1 + (SELECT MAX(x) FROM (SELECT COUNT(t.*) AS x FROM t) AS s)", D::DuckDB, D::TSQL,
                   "qualified whole-row aggregate arguments"},
        TargetCase{"SELECT SUM(x) OVER (ORDER BY y GROUPS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM t",
                   D::DuckDB, D::TSQL, "GROUPS window frames"},
        TargetCase{"SELECT a FROM t WHERE REGEXP_LIKE(a, 'x')", D::Generic, D::TSQL,
                   "regular expression predicates"},
        TargetCase{"SELECT a FROM t AS x WHERE b = 1 ORDER BY c", D::DuckDB, D::TSQL, ""}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return "case_" + std::to_string(info.index); });

// The constructs written as read: reported for the targets of their row
// that cannot run them, not for those that can, not for generic output and
// not when the statement is written back for its own read dialect.
INSTANTIATE_TEST_SUITE_P(
    Constructs, TargetSupport,
    ::testing::Values(
        TargetCase{"SELECT a FROM t QUALIFY x = 1", D::Snowflake, D::Trino, "QUALIFY"},
        TargetCase{"SELECT a FROM t QUALIFY x = 1", D::Snowflake, D::PostgreSQL, "QUALIFY"},
        TargetCase{"SELECT a FROM t QUALIFY x = 1", D::Snowflake, D::BigQuery, ""},
        TargetCase{"SELECT a FROM t QUALIFY x = 1", D::Snowflake, D::Generic, ""},
        TargetCase{"SELECT a FROM t QUALIFY x = 1", D::PostgreSQL, D::PostgreSQL, ""},
        TargetCase{"SELECT * FROM t PIVOT (SUM(v) FOR k IN ('a', 'b'))", D::Snowflake, D::PostgreSQL,
                   "PIVOT"},
        TargetCase{"SELECT * FROM t PIVOT (SUM(v) FOR k IN ('a', 'b'))", D::Snowflake, D::TSQL, ""},
        TargetCase{"SELECT * FROM t UNPIVOT (v FOR k IN (a, b))", D::Snowflake, D::MySQL, "UNPIVOT"},
        TargetCase{"INSERT INTO t (a) VALUES (1) RETURNING a", D::PostgreSQL, D::MySQL, "RETURNING"},
        TargetCase{"DELETE FROM t WHERE a = 1 RETURNING a", D::PostgreSQL, D::Snowflake, "RETURNING"},
        TargetCase{"INSERT INTO t (a) VALUES (1) RETURNING a", D::PostgreSQL, D::SQLite, ""},
        TargetCase{"SELECT COUNT(*) FILTER (WHERE a > 1) FROM t", D::DuckDB, D::BigQuery,
                   "aggregate FILTER clauses"},
        // MySQL's writer folds the FILTER into a CASE argument.
        TargetCase{"SELECT COUNT(*) FILTER (WHERE a > 1) FROM t", D::DuckDB, D::MySQL, ""},
        TargetCase{"SELECT COUNT(*) FILTER (WHERE a > 1) FROM t", D::DuckDB, D::Trino, ""},
        // Every aggregate holds its FILTER in the same field.
        TargetCase{"SELECT SUM(a) FILTER (WHERE a > 1) FROM t", D::PostgreSQL, D::Oracle,
                   "aggregate FILTER clauses"},
        TargetCase{"SELECT STRING_AGG(s, ',') FILTER (WHERE a > 1) FROM t", D::PostgreSQL, D::TSQL,
                   "aggregate FILTER clauses"},
        TargetCase{"SELECT AVG(a) FILTER (WHERE a > 1) FROM t", D::PostgreSQL, D::Snowflake,
                   "aggregate FILTER clauses"},
        TargetCase{"SELECT SUM(a) FILTER (WHERE a > 1) FROM t", D::PostgreSQL, D::MySQL, ""},
        TargetCase{"SELECT SUM(a) FILTER (WHERE a > 1) FROM t", D::PostgreSQL, D::DuckDB, ""},
        TargetCase{"SELECT SUM(a), MAX(b) FROM t", D::PostgreSQL, D::Oracle, ""},
        // A FILTER deep in a nested query, and one of a windowed aggregate.
        TargetCase{"SELECT a FROM t WHERE b IN (SELECT MAX(c) FILTER (WHERE c > 0) FROM u)", D::PostgreSQL,
                   D::Oracle, "aggregate FILTER clauses"},
        TargetCase{"SELECT SUM(a) FILTER (WHERE a > 1) OVER (PARTITION BY b) FROM t", D::PostgreSQL,
                   D::Oracle, "aggregate FILTER clauses"},
        TargetCase{"SELECT arr[1] FROM t", D::DuckDB, D::TSQL, "array and map subscripts"},
        TargetCase{"SELECT m['k'] FROM t", D::DuckDB, D::SQLite, "array and map subscripts"},
        TargetCase{"SELECT arr[1:2] FROM t", D::DuckDB, D::Exasol, "array slices"},
        TargetCase{"SELECT arr[1] FROM t", D::DuckDB, D::Fabric, "array and map subscripts"},
        TargetCase{"SELECT arr[1], arr[1:2] FROM t", D::DuckDB, D::PostgreSQL, ""},
        TargetCase{"SELECT arr[1] FROM t", D::DuckDB, D::Generic, ""},
        TargetCase{"SELECT [1, 2] FROM t", D::DuckDB, D::MySQL, "array constructors"},
        TargetCase{"SELECT ARRAY[1, 2] FROM t", D::PostgreSQL, D::Oracle, "array constructors"},
        TargetCase{"SELECT ARRAY[1, 2] FROM t", D::PostgreSQL, D::DuckDB, ""},
        TargetCase{"SELECT TOP 10 PERCENT a FROM t ORDER BY a", D::TSQL, D::PostgreSQL, "TOP ... PERCENT"},
        TargetCase{"SELECT TOP 10 PERCENT a FROM t ORDER BY a", D::TSQL, D::Oracle, ""},
        TargetCase{"SELECT TOP 10 WITH TIES a FROM t ORDER BY a", D::TSQL, D::MySQL, "TOP ... WITH TIES"},
        TargetCase{"SELECT TOP 10 a FROM t ORDER BY a", D::TSQL, D::MySQL, ""},
        TargetCase{"SELECT a, SUM(b) FROM t GROUP BY ALL", D::DuckDB, D::PostgreSQL, "GROUP BY ALL"},
        TargetCase{"SELECT a, SUM(b) FROM t GROUP BY ALL", D::DuckDB, D::Snowflake, ""},
        // The ALL quantifier before a grouping list is another thing.
        TargetCase{"SELECT a FROM t GROUP BY ALL a", D::Trino, D::Presto, ""},
        TargetCase{"SELECT * FROM t ASOF JOIN u ON t.a >= u.a", D::DuckDB, D::PostgreSQL, "ASOF JOIN"},
        TargetCase{"SELECT * FROM t SEMI JOIN u ON t.a = u.a", D::DuckDB, D::Trino, "SEMI and ANTI joins"},
        TargetCase{"SELECT * FROM t ANTI JOIN u ON t.a = u.a", D::DuckDB, D::Spark, ""},
        TargetCase{"SELECT a FROM t ARRAY JOIN arr AS a", D::ClickHouse, D::DuckDB, "ARRAY JOIN"},
        TargetCase{"SELECT a FROM t PREWHERE b = 1", D::ClickHouse, D::PostgreSQL, "PREWHERE"},
        TargetCase{"SELECT * FROM t FOR SYSTEM_TIME AS OF '2020-01-01'", D::TSQL, D::PostgreSQL,
                   "FOR SYSTEM_TIME AS OF"},
        TargetCase{"INSERT OVERWRITE TABLE t SELECT * FROM u", D::Hive, D::PostgreSQL, "INSERT OVERWRITE"},
        TargetCase{"INSERT OVERWRITE TABLE t SELECT * FROM u", D::Hive, D::Spark, ""},
        TargetCase{"INSERT INTO t (a) VALUES (1) ON DUPLICATE KEY UPDATE a = 2", D::MySQL, D::PostgreSQL,
                   "ON DUPLICATE KEY UPDATE"},
        TargetCase{"INSERT INTO t (a) VALUES (1) ON DUPLICATE KEY UPDATE a = 2", D::MySQL, D::TiDB, ""},
        TargetCase{"SELECT a FROM t INTERSECT ALL SELECT a FROM u", D::PostgreSQL, D::SQLite,
                   "INTERSECT ALL and EXCEPT ALL"},
        TargetCase{"SELECT a FROM t EXCEPT SELECT a FROM u", D::PostgreSQL, D::SQLite, ""},
        TargetCase{"SELECT SUM(a) OVER (ORDER BY b GROUPS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM t",
                   D::DuckDB, D::MySQL, "GROUPS window frames"},
        TargetCase{"SELECT TRANSFORM(arr, x -> x + 1) FROM t", D::Spark, D::PostgreSQL, "lambda expressions"},
        TargetCase{"SELECT TRANSFORM(arr, x -> x + 1) FROM t", D::Spark, D::Trino, ""},
        TargetCase{"SELECT STRUCT(1 AS a, 2 AS b)", D::BigQuery, D::PostgreSQL, "named STRUCT fields"},
        TargetCase{"SELECT STRUCT(1, 2)", D::BigQuery, D::PostgreSQL, ""},
        TargetCase{"SELECT STRUCT(1 AS a, 2 AS b)", D::BigQuery, D::DuckDB, ""},
        TargetCase{"SELECT * FROM t TABLESAMPLE (10 PERCENT)", D::PostgreSQL, D::MySQL, "TABLESAMPLE"},
        TargetCase{"SELECT * FROM t TABLESAMPLE (10 PERCENT)", D::PostgreSQL, D::SQLite, "TABLESAMPLE"},
        TargetCase{"SELECT * FROM t TABLESAMPLE (10 PERCENT)", D::PostgreSQL, D::DuckDB, ""},
        // A bare WITH ROLLUP marker is MySQL's own spelling; SQLite has none.
        TargetCase{"SELECT a, SUM(b) FROM t GROUP BY a WITH ROLLUP", D::ClickHouse, D::MySQL, ""},
        TargetCase{"SELECT a, SUM(b) FROM t GROUP BY a WITH ROLLUP", D::ClickHouse, D::SQLite,
                   "WITH ROLLUP and WITH CUBE"},
        TargetCase{"SELECT a, SUM(b) FROM t GROUP BY ROLLUP (a)", D::PostgreSQL, D::Generic, ""},
        // Only a CTE that reads itself needs a column list.
        TargetCase{"WITH RECURSIVE c AS (SELECT 1 AS n), r AS (SELECT n FROM c UNION ALL SELECT n FROM r) "
                   "SELECT n FROM r",
                   D::PostgreSQL, D::Oracle, "recursive CTEs without a column list"},
        TargetCase{
            "WITH RECURSIVE c AS (SELECT 1 AS n), r (n) AS (SELECT n FROM c UNION ALL SELECT n FROM r) "
            "SELECT n FROM r",
            D::PostgreSQL, D::Oracle, ""},
        TargetCase{"WITH RECURSIVE r AS (SELECT 1 AS n UNION ALL SELECT n FROM s.r) SELECT n FROM r",
                   D::PostgreSQL, D::Oracle, ""},
        // MySQL's own ON DUPLICATE KEY UPDATE has its own row.
        TargetCase{"INSERT INTO t (a) VALUES (1) ON DUPLICATE KEY UPDATE a = 2", D::MySQL, D::Snowflake,
                   "ON DUPLICATE KEY UPDATE"},
        TargetCase{"SELECT * FROM t TABLESAMPLE (10 ROWS)", D::Snowflake, D::PostgreSQL,
                   "TABLESAMPLE by row count"},
        TargetCase{"SELECT * FROM t TABLESAMPLE (10 ROWS)", D::Snowflake, D::TSQL, ""}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return "case_" + std::to_string(info.index); });

// One tree is checked for three pairs, so the pair alone decides. Vertica keeps an EXPLODE that
// came from Vertica and Databricks accepts Spark's, but Spark's EXPLODE is refused for Vertica.
// The first result matches the own_explode_kept flag, which the feature table further down expects
// for Vertica alone.
TEST(TargetSupport, VerticaExplodeForVertica) {
  // Building the node by hand guarantees Kind::Explode in the tree, whatever a reader would make
  // of a call with that name.
  ast::UnaryFunc explode;
  explode.this_ = test_support::parse_ok("x");
  ast::Select select;
  select.expressions.push_back(Expression::make<Kind::Explode>(std::move(explode)));
  Expression t = Expression::make<Kind::Select>(std::move(select));
  EXPECT_EQ(feature(check_target_support(t, D::Vertica, D::Vertica, level(L::Raise))), "");
  EXPECT_EQ(feature(check_target_support(t, D::Spark, D::Databricks, level(L::Raise))), "");
  EXPECT_EQ(feature(check_target_support(t, D::Spark, D::Vertica, level(L::Raise))), "EXPLODE");
}

// Nodes marked as read from HANA are refused by kind for other targets;
// unmarked nodes pass.
TEST(HanaSourceCheck, MarkedNodesByKind) {
  ast::Upsert upsert;
  // The mark on the node is what the check goes by; it receives no read dialect as an argument.
  upsert.source_dialect = D::Hana;
  upsert.table.name.name = "t";
  upsert.source = test_support::parse_ok("SELECT 1");
  // upsert is passed without std::move because the same record is changed and used again below.
  Expression marked = Expression::make<Kind::Upsert>(upsert);
  Status s = check_hana_source_constructs(marked, D::PostgreSQL);
  ASSERT_FALSE(s.ok());
  // to_string() frames the finding with "Unsupported: " and the target's name, whereas feature()
  // in the other tests returns the bare text.
  EXPECT_EQ(s.error().to_string(),
            "Unsupported: HANA UPSERT requires target-specific key and update semantics is not supported in "
            "postgresql");
  // With the mark removed the same node passes, so the refusal comes from the mark and not from
  // Kind::Upsert.
  upsert.source_dialect.reset();
  EXPECT_TRUE(check_hana_source_constructs(Expression::make<Kind::Upsert>(upsert), D::PostgreSQL).ok());
  // The marked aggregate sits inside an unmarked Select, so the check has to descend to find it.
  // The message carries the aggregate's own name.
  ast::AggregateFunction agg;
  agg.name = "AUTO_CORR";
  agg.source_dialect = D::Hana;
  ast::Select select;
  select.expressions.push_back(Expression::make<Kind::AggregateFunction>(std::move(agg)));
  EXPECT_EQ(
      feature(check_hana_source_constructs(Expression::make<Kind::Select>(std::move(select)), D::DuckDB)),
      "HANA aggregate AUTO_CORR has no verified target mapping");
}

// Calls and DECIMAL casts read from HANA fail the check early when no
// verified mapping exists for the target, and pass when one does.
TEST(HanaSourceCheck, FunctionsAndDecimalCastsUseTheVerifiedMappings) {
  // Calls built here carry the HANA mark, without which the check would let them through. The node
  // is used as the root of the tree, with no Select around it.
  const auto call = [](std::string name, std::vector<Expression> args) {
    ast::KindRecord<Kind::Function>::type f;
    f.name = std::move(name);
    f.args = std::move(args);
    f.source_dialect = D::Hana;
    return Expression::make<Kind::Function>(std::move(f));
  };
  const auto number = [](std::string text) {
    return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(text)}));
  };
  // UPPER without an argument matches no mapping, so it is refused by its argument list. The name
  // is given in lower case and reported in upper case.
  EXPECT_EQ(feature(check_hana_source_constructs(call("upper", {}), D::PostgreSQL)),
            "HANA UPPER: no verified mapping for these arguments");
  // The arguments are a value, a precision and a scale: 1.5 as DECIMAL(10, 2). Plain number
  // literals are what this mapping accepts here.
  EXPECT_TRUE(check_hana_source_constructs(call("TO_DECIMAL", {number("1.5"), number("10"), number("2")}),
                                           D::PostgreSQL)
                  .ok());
  ast::KindRecord<Kind::Cast>::type cast;
  cast.this_ = number("1e5");
  // A cast has no source mark set in this test; its HANA origin is carried by the target type. The
  // message names TO_DECIMAL although the tree holds a cast, so both forms answer to the same
  // mapping.
  cast.to = ast::DataType::Hana{ast::HanaDataType{"DECIMAL", {10, 2}}};
  EXPECT_EQ(feature(check_hana_source_constructs(Expression::make<Kind::Cast>(cast), D::DuckDB)),
            "HANA TO_DECIMAL: no verified mapping for these arguments");
  // The type is unchanged and the literal is the one difference: 1e5 in exponent form is refused,
  // 1.5 passes.
  cast.this_ = number("1.5");
  EXPECT_TRUE(check_hana_source_constructs(Expression::make<Kind::Cast>(cast), D::DuckDB).ok());
}

// The tree has a construct the pair refuses, so a passing result under Ignore and Warn shows that
// the level alone silences the check. Immediate must still fail, which proves that the finding is
// there.
TEST(TargetSupportLevels, IgnoreAndWarnDoNotLook) {
  Expression t = tree("SELECT DISTINCT ON (a) a FROM t", D::Generic);
  EXPECT_TRUE(check_target_support(t, D::Generic, D::Generic, level(L::Ignore)).ok());
  EXPECT_TRUE(check_target_support(t, D::Generic, D::Generic, level(L::Warn)).ok());
  Status s = check_target_support(t, D::Generic, D::Generic, level(L::Immediate));
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().to_string(), "Unsupported: DISTINCT ON is not supported in generic");
}

// One Select carries three unsupported constructs, and the message lists them as DISTINCT ON
// first, then the select list from left to right. Both that order and the "; " between findings
// are part of the expected text.
TEST(TargetSupportLevels, SeveralFindingsJoined) {
  Expression t = tree("SELECT DISTINCT ON (a) UNNEST(x), ARRAY_AGG(y) FROM t", D::PostgreSQL);
  EXPECT_EQ(feature(check_target_support(t, D::PostgreSQL, D::MySQL, level(L::Raise))),
            "DISTINCT ON; UNNEST; ARRAY_AGG");
  // The limit shortens the text without hiding that more was found: three findings with a limit of
  // 2 print two and count 3 - 2 = 1 more.
  EXPECT_EQ(feature(check_target_support(t, D::PostgreSQL, D::MySQL, level(L::Raise, 2))),
            "DISTINCT ON; UNNEST; ... and 1 more");
  // Immediate stops after the first node with a finding.
  EXPECT_EQ(feature(check_target_support(t, D::PostgreSQL, D::MySQL, level(L::Immediate))), "DISTINCT ON");
}

// Covers json_agg and jsonb_agg from PostgreSQL for both T-SQL and Fabric. Names match in any case
// and are reported in upper case, as JsonB_Agg shows. Two arguments count as an invalid number,
// and DISTINCT is refused even with a single valid argument.
TEST(JsonAggModifiers, PostgresToTSQL) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  const Case cases[] = {
      {"SELECT json_agg(x) FROM t", ""},
      {"SELECT json_agg(DISTINCT x) FROM t", "PostgreSQL JSON_AGG with DISTINCT"},
      {"SELECT json_agg(x, y) FROM t", "PostgreSQL JSON_AGG with invalid argument count"},
      {"SELECT JsonB_Agg(DISTINCT x) FROM t", "PostgreSQL JSONB_AGG with DISTINCT"},
  };
  for (const Case& c : cases) {
    Expression t = tree(c.sql, D::PostgreSQL);
    EXPECT_EQ(feature(check_json_agg_modifiers(t, D::PostgreSQL, D::Fabric, level(L::Raise))), c.expected)
        << c.sql;
    // The tree is the one refused above, but the caller names MySQL as its source. The check goes
    // by that argument, not by how the tree was parsed, and leaves other sources alone.
    EXPECT_TRUE(check_json_agg_modifiers(t, D::MySQL, D::Fabric, level(L::Raise)).ok()) << c.sql;
    // Under Warn the same pair passes, as it does in check_target_support.
    EXPECT_TRUE(check_json_agg_modifiers(t, D::PostgreSQL, D::Fabric, level(L::Warn)).ok()) << c.sql;
  }
  // FILTER counts once whether it is held by a Filter node or by the
  // aggregate itself.
  ast::Function call;
  // First shape: a generic call without a filter of its own, wrapped in a Filter node. The wrapper
  // has to be matched with the call beneath it.
  call.name = "json_agg";
  call.args.push_back(test_support::parse_ok("x"));
  ast::Filter filter;
  filter.this_ = Expression::make<Kind::Function>(call);
  filter.expression = test_support::parse_ok("c");
  Expression filtered = Expression::make<Kind::Filter>(std::move(filter));
  EXPECT_EQ(feature(check_json_agg_modifiers(filtered, D::PostgreSQL, D::TSQL, level(L::Raise))),
            "PostgreSQL JSON_AGG with FILTER");
  // Second shape: the aggregate holds a filter itself and also stands under a Filter node. A rule
  // that looked at the two places separately would report "JSON_AGG with FILTER" twice; the
  // expected text has it once.
  ast::AggregateFunction agg;
  agg.name = "JSON_AGG";
  agg.args.push_back(test_support::parse_ok("x"));
  agg.filter = test_support::parse_ok("c");
  ast::Filter outer;
  outer.this_ = Expression::make<Kind::AggregateFunction>(std::move(agg));
  outer.expression = test_support::parse_ok("c");
  Expression both = Expression::make<Kind::Filter>(std::move(outer));
  EXPECT_EQ(feature(check_json_agg_modifiers(both, D::PostgreSQL, D::TSQL, level(L::Raise))),
            "PostgreSQL JSON_AGG with FILTER");

  // One call breaks two rules, with DISTINCT and with two arguments. The argument count is
  // reported first, and with a limit of 1 the DISTINCT finding is left to the tail, 2 - 1 = 1
  // more.
  Expression two = tree("SELECT json_agg(DISTINCT x, y) FROM t", D::PostgreSQL);
  EXPECT_EQ(feature(check_json_agg_modifiers(two, D::PostgreSQL, D::TSQL, level(L::Raise, 1))),
            "PostgreSQL JSON_AGG with invalid argument count; ... and 1 more");
}

// Two rules meet here. A tree from Vertica is judged by the form of its lock, so FOR SHARE fails
// and FOR UPDATE OF t passes. A tree from PostgreSQL is refused even for a plain FOR UPDATE, with
// a message about locking semantics instead of syntax. The check takes no options, so no error
// level can silence it.
TEST(VerticaLocks, PlainForUpdateOnly) {
  Expression share = tree("SELECT a FROM t FOR SHARE", D::Vertica);
  EXPECT_EQ(feature(check_vertica_locks(share, D::Vertica, D::Vertica)),
            "Vertica supports only FOR UPDATE [OF tables]");
  Expression update_of = tree("SELECT a FROM t FOR UPDATE OF t", D::Vertica);
  EXPECT_TRUE(check_vertica_locks(update_of, D::Vertica, D::Vertica).ok());
  // This lock is the simplest form Vertica itself writes; the source dialect is what makes it
  // fail.
  Expression update = tree("SELECT a FROM t FOR UPDATE", D::PostgreSQL);
  Status s = check_vertica_locks(update, D::PostgreSQL, D::Vertica);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().to_string(), "Unsupported: Vertica locking semantics is not supported in vertica");
}

TEST(RegexpAndIntervalChecks, TSqlTargets) {
  // Only what the PATINDEX and LIKE rewrites cannot reach is refused.
  for (const char* sql :
       {"SELECT a FROM t WHERE regexp_like(a, 'x.*')", "SELECT a FROM t WHERE regexp_like(a, 'x', 'i')",
        "SELECT a FROM t WHERE a SIMILAR TO '(x|y)%'"}) {
    // The three refused forms are a pattern with a metacharacter passed to regexp_like, a flags
    // argument, and an alternation in SIMILAR TO. The check returns its finding without being
    // given an error level.
    EXPECT_EQ(feature(check_regexp_predicates_for_tsql(tree(sql, D::PostgreSQL), D::TSQL)),
              "regular expression predicates")
        << sql;
  }
  for (const char* sql : {"SELECT a FROM t WHERE regexp_like(a, 'x')", "SELECT a FROM t WHERE a ~ 'x.*'",
                          "SELECT a FROM t WHERE a ~* 'x'", "SELECT a FROM t WHERE a SIMILAR TO 'x%'"}) {
    // The spelling matters, not the pattern alone: 'x.*' passes with the ~ operator though
    // regexp_like refuses it, and ~* passes though the 'i' flag does not. In SIMILAR TO, a pattern
    // with just a % wildcard passes.
    EXPECT_TRUE(check_regexp_predicates_for_tsql(tree(sql, D::PostgreSQL), D::TSQL).ok()) << sql;
  }
  // INTERVAL casts have a separate check that does take options. The same tree passes under Warn
  // and is reported under Raise.
  Expression cast = tree("SELECT CAST(x AS INTERVAL) FROM t", D::PostgreSQL);
  EXPECT_TRUE(check_interval_casts(cast, D::TSQL, level(L::Warn)).ok());
  EXPECT_EQ(feature(check_interval_casts(cast, D::TSQL, level(L::Raise))), "INTERVAL casts");
}

// Aggregates read from ClickHouse are reported for MySQL unless their name or kind is exempt. The
// rule has to hold for both ways a tree stores an aggregate: by name in an AggregateFunction,
// tested first, and by typed kind, tested after the loop.
TEST(ClickHouseNotes, AggregateExceptions) {
  struct Case {
    const char* name;
    bool reported;
  };
  // The exempt names match in any case: sumOrNull and avgornull both pass, and so does COUNT_IF.
  // Plain sum is the control row that must be reported.
  const Case cases[] = {
      {"sumOrNull", false}, {"avgornull", false}, {"ornull", false}, {"COUNT_IF", false}, {"sum", true}};
  for (const Case& c : cases) {
    ast::AggregateFunction agg;
    agg.name = c.name;
    agg.args.push_back(test_support::parse_ok("x"));
    ast::Select select;
    select.expressions.push_back(Expression::make<Kind::AggregateFunction>(std::move(agg)));
    Expression t = Expression::make<Kind::Select>(std::move(select));
    // reported is the opposite of ok(), hence the negation. The test looks at whether something is
    // reported and leaves the wording open.
    EXPECT_EQ(!collect_clickhouse_semantic_notes(t, D::MySQL, level(L::Raise)).ok(), c.reported) << c.name;
  }
  ast::AggFunc sum;
  sum.this_ = test_support::parse_ok("x");
  // The copy is taken before sum is moved from, so both typed nodes have the argument x.
  ast::AggFunc count = sum;
  ast::Select select;
  select.expressions.push_back(Expression::make<Kind::CountIf>(std::move(count)));
  // select is passed without std::move since it gets a second aggregate below and is used again.
  Expression only_count = Expression::make<Kind::Select>(select);
  EXPECT_TRUE(collect_clickhouse_semantic_notes(only_count, D::MySQL, level(L::Raise)).ok());
  select.expressions.push_back(Expression::make<Kind::Sum>(std::move(sum)));
  Expression with_sum = Expression::make<Kind::Select>(std::move(select));
  // CountIf alone passed, so the failure is due to the added Sum: one reported aggregate is enough
  // even beside an exempt one.
  EXPECT_FALSE(collect_clickhouse_semantic_notes(with_sum, D::MySQL, level(L::Raise)).ok());
}

// A CREATE TABLE read as HANA with a table scope or storage is refused by
// the transpile check for every other target, before any rewrite; a plain
// one, or one written back for HANA, passes.
TEST(HanaSourceCheck, TableScopeAndStorage) {
  // target is the only dialect that varies, as the SQL of every row is read as HANA.
  struct Case {
    const char* sql;
    D target;
    const char* expected;
  };
  // The four refused rows share this text. It does not tell storage (COLUMN, ROW) from scope
  // (LOCAL or GLOBAL TEMPORARY), and generic output is refused like any engine.
  const char* refused = "HANA table storage/scope has no verified target mapping";
  for (const Case& c : {
           Case{"CREATE COLUMN TABLE t (x INT)", D::PostgreSQL, refused},
           Case{"CREATE ROW TABLE t (x INT)", D::DuckDB, refused},
           Case{"CREATE LOCAL TEMPORARY COLUMN TABLE t (x INT)", D::Snowflake, refused},
           Case{"CREATE GLOBAL TEMPORARY COLUMN TABLE t (x INT)", D::Generic, refused},
           Case{"CREATE COLUMN TABLE t (x INT)", D::Hana, ""},
           Case{"CREATE TABLE t (x INT)", D::PostgreSQL, ""},
       }) {
    // Parsing as HANA is what lets COLUMN TABLE and ROW TABLE be read and marked. The plain CREATE
    // TABLE goes through the same reader and passes, so the reader alone does not cause the
    // refusal.
    const Expression t = tree(c.sql, D::Hana);
    EXPECT_EQ(feature(check_hana_source_constructs(t, c.target)), c.expected) << c.sql;
  }
  // The transpile request fails with the same error.
  auto r = transpile_sql(dialect_of_type(D::Hana), "CREATE COLUMN TABLE t (x INT)",
                         dialect_of_type(D::PostgreSQL), level(L::Ignore));
  // The request runs with ErrorLevel::Ignore and still fails, so this refusal does not depend on
  // the error level, unlike the findings of check_target_support.
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(
      r.error().to_string(),
      "Unsupported: HANA table storage/scope has no verified target mapping is not supported in postgresql");
}

// The target fields that select the checks of a pair, and the dialects
// whose generator rows set them: a child row that inherits one it should
// not have (Fabric from T-SQL, the MySQL-compatible engines from MySQL)
// fails here.
TEST(PairCheckFeatures, TargetRowsThatSetThem) {
  // dialects is the complete list for a flag: a dialect left out of it is expected to have the
  // flag off, not merely left untested.
  struct FeatureSet {
    const char* name;
    // A pointer to member lets one loop read any flag; name repeats it as text because the pointer
    // cannot be printed usefully.
    bool GeneratorFeatures::*field;
    std::vector<D> dialects;
  };
  // A flag switched on for another dialect has to be entered here as well, including when a row
  // gains it by starting from a parent's row. unistr_refused, for example, lists T-SQL without
  // Fabric, in line with the UNISTR cases of the PostgresSource table.
  const std::vector<FeatureSet> sets = {
      {"pgvector_distance_operators_refused",
       &GeneratorFeatures::pgvector_distance_operators_refused,
       {D::SQLite}},
      {"statement_start_timestamps_unverified",
       &GeneratorFeatures::statement_start_timestamps_unverified,
       {D::DuckDB}},
      {"foreign_construct_semantics_refused",
       &GeneratorFeatures::foreign_construct_semantics_refused,
       {D::Vertica}},
      {"plain_for_update_only", &GeneratorFeatures::plain_for_update_only, {D::Vertica}},
      {"format_model_conversions_refused",
       &GeneratorFeatures::format_model_conversions_refused,
       {D::ClickHouse}},
      {"unistr_refused", &GeneratorFeatures::unistr_refused, {D::TSQL}},
      {"distinct_on_null_key_first_when_marked",
       &GeneratorFeatures::distinct_on_null_key_first_when_marked,
       {D::StarRocks}},
      {"own_explode_kept", &GeneratorFeatures::own_explode_kept, {D::Vertica}},
      {"own_trees_written_without_passes",
       &GeneratorFeatures::own_trees_written_without_passes,
       {D::Generic}},
      {"values_columns_numbered", &GeneratorFeatures::values_columns_numbered, {D::SQLite}},
  };
  for (const FeatureSet& set : sets) {
    // Dialect values are treated as running from 0 to kDialectCount - 1 without gaps, which makes
    // the cast valid. A newly added dialect joins the loop by itself and is expected to have every
    // flag off until it is listed.
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      const auto d = static_cast<D>(i);
      // Equality is tested in both directions, so a flag missing from a listed dialect fails just
      // like one set on an unlisted dialect.
      const bool expected = std::find(set.dialects.begin(), set.dialects.end(), d) != set.dialects.end();
      EXPECT_EQ(generator_features(d).*set.field, expected) << set.name << " for " << dialect_name(d);
    }
  }
}

// The checks follow the rows: a PostgreSQL tree's UNISTR is refused for
// T-SQL, whose row says so, and not for Fabric, whose row starts from
// T-SQL's and sets it back.
TEST(PairCheckFeatures, ChecksFollowTheRows) {
  const Expression unistr = tree("SELECT UNISTR('a')", D::PostgreSQL);
  const auto refused = check_target_support(unistr, D::PostgreSQL, D::TSQL, level(L::Raise));
  ASSERT_FALSE(refused.ok());
  // The message is searched instead of compared whole, so the test still holds if T-SQL reports a
  // further finding for this tree.
  EXPECT_NE(refused.error().message.find("PostgreSQL UNISTR"), std::string::npos) << refused.error().message;
  const auto fabric = check_target_support(unistr, D::PostgreSQL, D::Fabric, level(L::Raise));
  // Fabric may refuse the tree for some other reason; the requirement is that UNISTR is not named.
  // error() is read after ok() has been found false, both in the condition and in the streamed
  // message.
  EXPECT_TRUE(fabric.ok() || fabric.error().message.find("UNISTR") == std::string::npos)
      << fabric.error().message;
}

// Over the corpora, read in a few dialects and checked for every target,
// the check given the parse's facts finds what the whole walk finds.
TEST(TargetSupportFacts, SpareNoFindingOverTheCorpora) {
  const std::filesystem::path data = TW_TEST_DATA_DIR;
  std::vector<std::string> statements;
  for (const char* name : {"spider_select.txt", "gretel_select.txt", "gretel_insert.txt", "gretel_update.txt",
                           "gretel_delete.txt"}) {
    // Each line of a file is taken as one SQL text. The step of 5 takes indexes 0, 5, 10 and so
    // on, so the choice is the same in every run and a failure can be repeated.
    const std::vector<std::string> lines = test_support::read_lines(data / name);
    // Every fifth statement: the sweep covers each file's forms at a fifth of the cost.
    for (std::size_t i = 0; i < lines.size(); i += 5) statements.push_back(lines[i]);
  }
  // If the files gave no lines, the loops below would run zero times and compare nothing; this
  // stops the test with a clear cause.
  ASSERT_FALSE(statements.empty());
  std::size_t found = 0;
  // The cost is the product of these five read dialects, the sampled statements and every target,
  // with two checks for each. Another read dialect here lengthens the test accordingly.
  for (const D read : {D::Generic, D::DuckDB, D::PostgreSQL, D::MySQL, D::Spark}) {
    for (const std::string& sql : statements) {
      // Declared inside the loop so that it starts empty for every text. Entry i then belongs to
      // statement i of the same parse, which the indexing below relies on.
      std::vector<TreeFacts> facts;
      auto r = parse_sql(sql, read, ComplexityGuardOptions{}, &facts);
      // The same texts are read in all five dialects, and one that a dialect cannot parse is
      // skipped without a failure. The count at the end keeps the test from passing if everything
      // were skipped.
      if (!r.ok()) continue;
      for (std::size_t i = 0; i < r->size(); ++i) {
        for (std::size_t w = 0; w < kDialectCount; ++w) {
          const auto write = static_cast<D>(w);
          // The limit of 100 keeps findings from being folded into "... and N more". With a limit
          // of 3, two lists that differ from the fourth finding on but have equal length would
          // give the same text and hide the difference.
          const std::string whole = feature(check_target_support((*r)[i], read, write, level(L::Raise, 100)));
          const std::string spared =
              feature(check_target_support((*r)[i], read, write, level(L::Raise, 100), &facts[i]));
          // ASSERT ends the test at the first difference, since one wrong shortcut could otherwise
          // fail for a great many statements and targets. The message gives the pair and the SQL
          // needed to reproduce it.
          ASSERT_EQ(whole, spared) << dialect_name(read) << " -> " << dialect_name(write) << ": " << sql;
          // Counts comparisons with a real finding. Two empty strings are equal as well, so
          // without this count the sweep could pass while no rule was exercised.
          if (!whole.empty()) ++found;
        }
      }
    }
  }
  // The sweep meets constructs that targets lack.
  EXPECT_GT(found, 0u);
}

}  // namespace
}  // namespace tarnwick
