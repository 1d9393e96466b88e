// Cross-dialect normalization: its strictness under the transpile levels,
// its node budget and depth, and the edits it says it made. The routing is
// in normalize_routes_test.cpp, the held kinds in normalize_held_kinds_test.cpp;
// the driver's own rewrites, the operator actions, the HANA DUMMY rewrite and
// the refusals when strict are the cases of
// tests/data/cases/normalization_driver.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "normalization/categories.h"
#include "normalization/collections.h"
#include "normalization/normalize.h"
#include "normalization/operators.h"
#include "normalization/routing.h"
#include "parser/parse.h"
#include "support/support.h"
#include "tree/budget.h"
#include "tree/kinds_below.h"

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
  EXPECT_EQ(run("SELECT dummy FROM DUMMY", D::Hana, D::PostgreSQL, L::Raise),
            "SELECT dummy FROM (SELECT 'X' AS DUMMY) AS DUMMY");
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

// The normalization says when it may have edited a tree; a tree it says it
// left alone comes back equal to the one handed in.
TEST(NormalizationEdits, SaysWhenTheTreeMayHaveChanged) {
  struct Case {
    const char* sql;
    D read;
    D write;
    bool edited;
  };
  const Case cases[] = {
      {"SELECT a, b FROM t WHERE a = 1", D::Generic, D::PostgreSQL, false},
      {"SELECT t.a FROM t JOIN u ON t.id = u.id", D::DuckDB, D::TSQL, false},
      // A case call SQLite cannot give is reported: the rule that keeps the
      // report runs, though it hands the node back as it was.
      {"SELECT UPPER('a'), LOWER(UPPER(a)) FROM t", D::MySQL, D::SQLite, true},
      {"SELECT UPPER('a'), LOWER('b') FROM t", D::MySQL, D::SQLite, false},
      {"SELECT UPPER('a') FROM t", D::MySQL, D::PostgreSQL, false},
      // MySQL's UPPER of a number reads its text: a sum is cast for
      // PostgreSQL, whose UPPER takes a text only; a column, whose type the
      // text does not show, is kept as written.
      {"SELECT UPPER(a + 1) FROM t", D::MySQL, D::PostgreSQL, true},
      {"SELECT UPPER(a) FROM t", D::MySQL, D::PostgreSQL, false},
      {"SELECT UPPER(a) FROM t", D::MySQL, D::SQLite, true},
      {"VALUES (1, 2)", D::Generic, D::TSQL, true},
      {"SELECT a FROM t ORDER BY a", D::Generic, D::PostgreSQL, true},
      {"SELECT TIMESTAMP '2020-01-01 00:00:00'", D::Generic, D::MySQL, true},
      {"SELECT CAST(a AS INT) FROM t", D::Generic, D::PostgreSQL, true},
      {"SELECT a FROM t WHERE a BETWEEN SYMMETRIC 1 AND 2", D::PostgreSQL, D::MySQL, true},
      // ORDER BY elements whose NULL placement both dialects read alike,
      // or that say their placement, are not written out.
      {"SELECT a FROM t ORDER BY a DESC", D::DuckDB, D::TSQL, false},
      {"SELECT a FROM t ORDER BY a", D::PostgreSQL, D::Snowflake, false},
      {"SELECT a, SUM(b) OVER (ORDER BY c NULLS FIRST) FROM t ORDER BY a NULLS LAST", D::Generic,
       D::PostgreSQL, false},
      {"SELECT a FROM t ORDER BY a", D::DuckDB, D::TSQL, true},
      // Arithmetic T-SQL writes as it stands, and the other of two forms.
      {"SELECT a + 1, a - b FROM t", D::DuckDB, D::TSQL, false},
      {"SELECT a + INTERVAL '1' DAY FROM t", D::DuckDB, D::TSQL, true},
      {"SELECT a FROM t WHERE a IS NULL", D::DuckDB, D::PostgreSQL, false},
      {"SELECT a FROM t WHERE a IS NOT NULL", D::DuckDB, D::PostgreSQL, true},
      // A WITH whose queries are SELECTs is left as it was; a VALUES list
      // as a query is wrapped.
      {"WITH v AS (SELECT a FROM t) SELECT a FROM v", D::MySQL, D::PostgreSQL, false},
      {"WITH v AS (SELECT a FROM t UNION ALL SELECT b FROM u) SELECT a FROM v", D::DuckDB, D::PostgreSQL,
       false},
      {"WITH v AS (VALUES (1, 2)) SELECT * FROM v", D::DuckDB, D::PostgreSQL, true},
  };
  for (const Case& c : cases) {
    auto parsed = parse_sql(dialect_of_type(c.read), c.sql, ComplexityGuardOptions{});
    ASSERT_TRUE(parsed.ok()) << c.sql;
    const Expression before = parsed->front();
    bool edited = !c.edited;
    auto out = normalize_between_dialects(parsed->front(), c.read, c.write, false, std::nullopt, &edited);
    ASSERT_TRUE(out.ok()) << c.sql;
    EXPECT_EQ(edited, c.edited) << c.sql;
    if (!c.edited) {
      EXPECT_TRUE(*out == before) << c.sql;
    }
  }
}

// A statement read first and left without a walk must not hide the one node
// a step changes: each kind of step, deep inside a statement otherwise
// plain for the pair, and the same statement where the step does not apply.
TEST(NormalizationEdits, FindTheOneNodeAStepChanges) {
  struct Case {
    const char* step;
    const char* sql;
    D read;
    D write;
    const char* expected;
  };
  const Case cases[] = {
      {"pair rule with a test",
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d > TIMESTAMP '2020-01-01')", D::Generic, D::MySQL,
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d > CAST('2020-01-01' AS DATETIME))"},
      {"pair rule between different dialects only",
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d > TIMESTAMP '2020-01-01')", D::Generic,
       D::Generic, "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d > TIMESTAMP '2020-01-01')"},
      {"residual call", "WITH s AS (SELECT REGEXP_REPLACE(a, 'x', 'y') AS r FROM t) SELECT r FROM s",
       D::Snowflake, D::DuckDB,
       "WITH s AS (SELECT REGEXP_REPLACE(a, 'x', 'y', 'g') AS r FROM t) SELECT r FROM s"},
      {"residual call the fixes pass by",
       "WITH s AS (SELECT REGEXP_REPLACE(a, 'x', 'y') AS r FROM t) SELECT r FROM s", D::DuckDB, D::DuckDB,
       "WITH s AS (SELECT REGEXP_REPLACE(a, 'x', 'y') AS r FROM t) SELECT r FROM s"},
      {"routed call", "SELECT a FROM t JOIN u ON t.id = u.id AND NVL2(u.x, 1, 2) = 1", D::Oracle,
       D::PostgreSQL,
       "SELECT a FROM t JOIN u ON t.id = u.id AND CASE WHEN NOT u.x IS NULL THEN 1 ELSE 2 END = 1"},
      {"window ORDER BY", "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (ORDER BY b DESC) AS n FROM t) AS s",
       D::PostgreSQL, D::DuckDB,
       "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (ORDER BY b DESC NULLS FIRST) AS n FROM t) AS s"},
      {"cast", "SELECT a FROM t WHERE b = (SELECT MAX(c) FROM u WHERE u.d = CAST(t.e AS TEXT))",
       D::PostgreSQL, D::TSQL,
       "SELECT a FROM t WHERE b = (SELECT MAX(c) FROM u WHERE u.d = CAST(t.e AS VARCHAR(MAX)))"},
      {"interval arithmetic", "SELECT a FROM t WHERE b > (SELECT d + INTERVAL '1 day' FROM u)", D::PostgreSQL,
       D::TSQL, "SELECT a FROM t WHERE b > (SELECT DATEADD(DAY, 1, d) FROM u)"},
      {"statement alias", "DELETE FROM t x WHERE x.a = 1", D::MySQL, D::PostgreSQL,
       "DELETE FROM t AS x WHERE x.a = 1"},
      {"quantifier dropped", "SELECT a FROM t WHERE b IN (SELECT c FROM u UNION DISTINCT SELECT c FROM v)",
       D::BigQuery, D::PostgreSQL, "SELECT a FROM t WHERE b IN (SELECT c FROM u UNION SELECT c FROM v)"},
      {"quantifier said", "SELECT a FROM t WHERE b IN (SELECT c FROM u UNION SELECT c FROM v)", D::PostgreSQL,
       D::BigQuery, "SELECT a FROM t WHERE b IN (SELECT c FROM u UNION DISTINCT SELECT c FROM v)"},
      {"residual node", "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE c BETWEEN SYMMETRIC 2 AND 1)",
       D::PostgreSQL, D::DuckDB,
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE (c BETWEEN 2 AND 1 OR c BETWEEN 1 AND 2))"},
      {"residual node the target reads", "SELECT a FROM t WHERE c BETWEEN SYMMETRIC 2 AND 1", D::PostgreSQL,
       D::PostgreSQL, "SELECT a FROM t WHERE c BETWEEN SYMMETRIC 2 AND 1"},
      {"ORDER BY lists alone, nested",
       "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (ORDER BY b DESC) AS n FROM t ORDER BY a) AS s "
       "ORDER BY a DESC, n NULLS FIRST",
       D::MySQL, D::PostgreSQL,
       "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (ORDER BY b DESC NULLS LAST) AS n FROM t ORDER BY a NULLS "
       "FIRST) AS s ORDER BY a DESC NULLS LAST, n NULLS FIRST"},
      {"ORDER BY list beside a node another step changes", "SELECT CAST(a AS CHAR) FROM t ORDER BY a",
       D::MySQL, D::PostgreSQL, "SELECT CAST(a AS TEXT) FROM t ORDER BY a NULLS FIRST"},
      {"window ORDER BY written out, then dropped by the window's own step",
       "SELECT SUM(a) OVER (ORDER BY b) FROM t", D::PostgreSQL, D::BigQuery,
       "SELECT SUM(a) OVER (ORDER BY b) FROM t"},
      {"descending keys both dialects place alike", "SELECT a FROM t ORDER BY a DESC, b", D::DuckDB, D::TSQL,
       "SELECT a FROM t ORDER BY a DESC, CASE WHEN b IS NULL THEN 1 ELSE 0 END, b"},
      {"date arithmetic", "SELECT a FROM t WHERE b > (SELECT d + INTERVAL '1' DAY FROM u)", D::DuckDB,
       D::TSQL, "SELECT a FROM t WHERE b > (SELECT DATEADD(DAY, 1, d) FROM u)"},
      // Routed and last-step nodes deep in a statement: the look asks each
      // step only of the kinds it admits for the pair.
      {"routed literal in a CTE", "WITH s AS (SELECT E'a\\nb' AS x FROM t) SELECT x FROM s", D::PostgreSQL,
       D::MySQL, "WITH s AS (SELECT 'a\\nb' AS x FROM t) SELECT x FROM s"},
      {"routed literal in an ORDER BY", "SELECT a FROM t ORDER BY (SELECT E'a\\tb' FROM u)", D::PostgreSQL,
       D::MySQL,
       "SELECT a FROM t ORDER BY CASE WHEN (SELECT 'a\\tb' FROM u) IS NULL THEN 1 ELSE 0 END, (SELECT "
       "'a\\tb' FROM u)"},
      {"routed call in a window", "SELECT SUM(a) OVER (PARTITION BY NVL2(b, 1, 2) ORDER BY c) FROM t",
       D::Oracle, D::PostgreSQL,
       "SELECT SUM(a) OVER (PARTITION BY CASE WHEN NOT b IS NULL THEN 1 ELSE 2 END ORDER BY c) FROM t"},
      // A row admitted by a flag of the target that the source lacks, or
      // of the source that the target lacks, and the same rows where both
      // dialects have the flag.
      {"row of a flag the target has alone",
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE c LIKE 'a\\%')", D::DuckDB, D::PostgreSQL,
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE c LIKE 'a\\\\%')"},
      {"row of a flag both dialects have", "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE c LIKE 'a\\%')",
       D::PostgreSQL, D::PostgreSQL, "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE c LIKE 'a\\%')"},
      {"row of a flag the source has alone", "SELECT a FROM t WHERE b > (SELECT '1x' + c * '2' FROM u)",
       D::SQLite, D::PostgreSQL, "SELECT a FROM t WHERE b > (SELECT 1 + c * 2 FROM u)"},
      {"row of a flag neither dialect has", "SELECT a FROM t WHERE b > (SELECT '1x' + c * '2' FROM u)",
       D::DuckDB, D::PostgreSQL, "SELECT a FROM t WHERE b > (SELECT '1x' + c * '2' FROM u)"},
      // A call whose arguments the source reads otherwise, among calls
      // whose arguments both dialects read alike.
      {"call literals the source converts",
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE REPLACE(c, 1, 2) = UPPER(d))", D::MySQL,
       D::PostgreSQL, "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE REPLACE(c, '1', '2') = UPPER(d))"},
      {"match parameters in the target's letters",
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE REGEXP_LIKE(c, 'x', 'i'))", D::Oracle,
       D::PostgreSQL, "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE REGEXP_LIKE(c, 'x', 'ip'))"},
      {"last-step node in a subquery",
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE c BETWEEN SYMMETRIC 2 AND 1)", D::PostgreSQL,
       D::MySQL,
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE (c BETWEEN 2 AND 1 OR c BETWEEN 1 AND 2))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transpiled(c.sql, c.read, c.write, L::Ignore), c.expected) << c.step;
  }
}

// An ORDER BY element settled where it stands takes, for every pair, what
// its row's rule gives a node of it: the row takes it exactly where the
// test over the element says so (ascending or descending, its NULL
// placement said either way or not), and leaves the same element.
TEST(NormalizationSortKeys, SettleWhereTheyStandAsTheRowRoutesThem) {
  auto column = parse_expr("a");
  ASSERT_TRUE(column.ok());
  for (std::size_t r = 0; r < kDialectCount; ++r) {
    for (std::size_t w = 0; w < kDialectCount; ++w) {
      const NormalizationContext c{false, static_cast<D>(r), static_cast<D>(w), nullptr};
      for (const bool desc : {false, true}) {
        for (const std::optional<bool> nulls_first :
             {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)}) {
          const std::string at = std::string(dialect_name(c.source)) + " -> " +
                                 std::string(dialect_name(c.target)) + (desc ? " DESC" : " ASC") +
                                 (nulls_first ? (*nulls_first ? " NULLS FIRST" : " NULLS LAST") : "");
          ast::Ordered element;
          element.this_ = *column;
          element.desc = desc;
          element.nulls_first = nulls_first;
          Expression node = Expression::make<Kind::Ordered>(element);
          const Route routed = sort_key_route(node, c);
          EXPECT_EQ(sort_key_may_route(element, c), routed.category != Category::None) << at;
          ast::Ordered settled = element;
          EXPECT_TRUE(settle_sort_key(settled, c) == routed) << at;
          if (routed.category == Category::None) {
            EXPECT_TRUE(settled == element) << at;
            continue;
          }
          auto out = run_route(routed, std::move(node), c);
          ASSERT_TRUE(out.ok()) << at;
          EXPECT_TRUE(out->get<Kind::Ordered>() == settled) << at;
        }
      }
    }
  }
}

// More owners of ORDER BY lists than are settled where they stand: every
// list is still written out, the innermost as the outermost.
TEST(NormalizationEdits, SettleEveryOrderByListOfADeepNest) {
  std::string sql = "SELECT a FROM t ORDER BY a";
  std::string expected = "SELECT a FROM t ORDER BY a NULLS FIRST";
  for (int i = 0; i < 12; ++i) {
    sql = "SELECT a FROM (" + sql + ") AS s ORDER BY a";
    expected = "SELECT a FROM (" + expected + ") AS s ORDER BY a NULLS FIRST";
  }
  EXPECT_EQ(transpiled(sql, D::MySQL, D::PostgreSQL, L::Ignore), expected);
}

}  // namespace
}  // namespace tarnwick
