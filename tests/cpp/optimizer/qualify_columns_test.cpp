// Column qualification: the columns a SELECT's sources make available, and
// the rule over whole statements.
#include "optimizer/qualify_columns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include <string>
#include <vector>

#include "dialects/mod.h"
#include "entries/entries.h"
#include "expressions/nodes/queries.h"
#include "generator/core/generator.h"
#include "optimizer/optimizer.h"
#include "parser/parse.h"
#include "resolver/map_schema.h"
#include "schema/schema_info.h"
#include "scope/build.h"
#include "support/roundtrip.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;
using Names = std::vector<std::string>;

using test_support::MapSchema;

Scope scope_of(const char* sql, D dialect) {
  auto r = parse_one_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return build_query_scope(build_scope(r.ok() ? *r : Expression()));
}

TEST(ClaimSourceColumns, FirstSourceKeepsAName) {
  const MapSchema schema(MapSchema::Tables{{"a", {"id", "X"}}, {"b", {"ID", "y"}}});
  const Scope scope = scope_of("SELECT * FROM a JOIN b ON TRUE", D::PostgreSQL);
  Resolver resolver(scope, schema, D::PostgreSQL);
  ColumnClaims claims;
  EXPECT_TRUE(claim_source_columns("a", claims, resolver));
  EXPECT_TRUE(claim_source_columns("b", claims, resolver));
  EXPECT_EQ(claims.names, (Names{"id", "X", "y"}));
  EXPECT_EQ(claims.source_of.at("id"), "a");
  EXPECT_EQ(claims.source_of.at("x"), "a");
  EXPECT_EQ(claims.source_of.at("y"), "b");
}

TEST(ClaimSourceColumns, IncompleteAndUnknownSources) {
  const MapSchema schema(MapSchema::Tables{{"t", {"a"}}});
  const Scope scope = scope_of("SELECT * FROM (SELECT q, * FROM t) AS s, missing, t", D::Generic);
  Resolver resolver(scope, schema, D::Generic);
  ColumnClaims claims;
  // A star still claims its names, "*" included, but the list is not complete.
  EXPECT_FALSE(claim_source_columns("s", claims, resolver));
  EXPECT_EQ(claims.names, (Names{"q", "*"}));
  // No columns, or no such source: nothing claimed.
  EXPECT_FALSE(claim_source_columns("missing", claims, resolver));
  EXPECT_FALSE(claim_source_columns("nope", claims, resolver));
  EXPECT_EQ(claims.names, (Names{"q", "*"}));
  EXPECT_TRUE(claim_source_columns("t", claims, resolver));
  EXPECT_EQ(claims.names, (Names{"q", "*", "a"}));
}

TEST(ContainsFoldedName, FoldsEachNameForTheDialect) {
  const Names names = {"Id", "\"Quoted\""};
  EXPECT_TRUE(contains_folded_name(names, D::PostgreSQL, "id"));
  EXPECT_TRUE(contains_folded_name(names, D::Snowflake, "ID"));
  EXPECT_TRUE(contains_folded_name(names, D::PostgreSQL, "Quoted"));
  EXPECT_TRUE(contains_folded_name(names, D::DuckDB, "quoted"));
  EXPECT_FALSE(contains_folded_name(names, D::PostgreSQL, "Id"));
  EXPECT_FALSE(contains_folded_name({}, D::PostgreSQL, "id"));
}

// ------------------------------------------------------------ the rule

using test_support::parse_ok;

// a(id, x), b(id, y), c(id, z), p(x, y), q(z), t(a, b, d), u(s, k)
const MapSchema& fixture_schema() {
  static const MapSchema schema(MapSchema::Tables{{"a", {"id", "x"}},
                                                  {"b", {"id", "y"}},
                                                  {"c", {"id", "z"}},
                                                  {"p", {"x", "y"}},
                                                  {"q", {"z"}},
                                                  {"t", {"a", "b", "d"}},
                                                  {"u", {"s", "k"}}});
  return schema;
}

std::string outcome_text(const QualifyResult& result, D dialect) {
  if (const auto* error = std::get_if<QualifyError>(&result)) return "error: " + qualify_error_text(*error);
  Result<std::string> sql = generate_sql(dialect_of_type(dialect), std::get<Expression>(result));
  return sql.ok() ? *sql : "<" + sql.error().to_string() + ">";
}

struct QualifyCase {
  const char* sql;
  const char* expected;  // the SQL, or "error: " and the error's text
  D dialect = D::Generic;
};
void PrintTo(const QualifyCase& c, std::ostream* os) { *os << c.sql; }

// What lineage and query analysis use: aliases inlined, stars expanded,
// unresolved columns left as written.
class QualifyWithSchema : public ::testing::TestWithParam<QualifyCase> {};

TEST_P(QualifyWithSchema, Rewrites) {
  const QualifyCase& c = GetParam();
  EXPECT_EQ(
      outcome_text(qualify_with_schema(parse_ok(c.sql, c.dialect), fixture_schema(), c.dialect), c.dialect),
      c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QualifyWithSchema,
    ::testing::Values(
        // USING becomes ON; a bare USING column is the merged column.
        QualifyCase{
            "SELECT id, x, y FROM a JOIN b USING (id) WHERE id > 0",
            "SELECT COALESCE(a.id, b.id) AS id, a.x AS x, b.y AS y FROM a AS a JOIN b AS b ON a.id = b.id "
            "WHERE COALESCE(a.id, b.id) > 0"},
        // After a RIGHT join the first source's copy may be NULL: the next
        // join compares with the merged column.
        QualifyCase{"SELECT id FROM a RIGHT JOIN b USING (id) JOIN c USING (id)",
                    "SELECT COALESCE(a.id, b.id, c.id) AS id FROM a AS a RIGHT JOIN b AS b ON a.id = b.id "
                    "JOIN c AS c ON COALESCE(a.id, b.id) = c.id"},
        QualifyCase{"SELECT id FROM a JOIN b USING (id) JOIN c USING (id)",
                    "SELECT COALESCE(a.id, b.id, c.id) AS id FROM a AS a JOIN b AS b ON a.id = b.id "
                    "JOIN c AS c ON a.id = c.id"},
        QualifyCase{"SELECT a.* FROM a NATURAL JOIN b",
                    "SELECT a.id AS id, a.x AS x FROM a AS a JOIN b AS b ON a.id = b.id"},
        // Stars over joins; generated names count after the expansion.
        QualifyCase{"SELECT *, 1 FROM p JOIN q ON p.x = q.z",
                    "SELECT p.x AS x, p.y AS y, q.z AS z, 1 AS _col_3 FROM p AS p JOIN q AS q ON p.x = q.z"},
        // A bare star shows a USING column once: the join and the star stay.
        QualifyCase{"SELECT * FROM a JOIN b USING (id)", "SELECT * FROM a AS a JOIN b AS b USING (id)"},
        QualifyCase{"SELECT * FROM a NATURAL JOIN b", "SELECT * FROM a AS a NATURAL JOIN b AS b"},
        // A qualified star shows its own source's column, NULL where an
        // outer join found no match.
        QualifyCase{"SELECT b.* FROM a LEFT JOIN b USING (id)",
                    "SELECT b.id AS id, b.y AS y FROM a AS a LEFT JOIN b AS b ON a.id = b.id"},
        // Star modifiers are applied, or the star stays.
        QualifyCase{"SELECT * EXCEPT (x) FROM a", "SELECT a.id AS id FROM a AS a", D::BigQuery},
        QualifyCase{"SELECT * REPLACE (x + 1 AS x) FROM a", "SELECT a.id AS id, a.x + 1 AS x FROM a AS a",
                    D::BigQuery},
        QualifyCase{"SELECT * EXCEPT (nope) FROM a", "SELECT * EXCEPT (nope) FROM a AS a", D::BigQuery},
        // Unknown columns of one source leave every star as written.
        QualifyCase{"SELECT *, a.* FROM a JOIN missing ON TRUE",
                    "SELECT *, a.* FROM a AS a JOIN missing AS missing ON TRUE"},
        QualifyCase{"SELECT *", "SELECT *"},
        // Aliases are inlined only where no source has the name; a bare
        // ORDER BY name is the output column.
        QualifyCase{"SELECT a AS b FROM t WHERE b > 0", "SELECT t.a AS b FROM t AS t WHERE t.b > 0"},
        QualifyCase{"SELECT a + 1 AS x, x * 2 AS y FROM t WHERE x > 0 ORDER BY y",
                    "SELECT t.a + 1 AS x, (t.a + 1) * 2 AS y FROM t AS t WHERE (t.a + 1) > 0 ORDER BY ((t.a "
                    "+ 1) * 2)"},
        QualifyCase{"SELECT a AS b FROM t ORDER BY b", "SELECT t.a AS b FROM t AS t ORDER BY (t.a)"},
        // GROUP BY positions; a constant keeps its position.
        QualifyCase{"SELECT a, b + 1 AS c FROM t GROUP BY 2",
                    "SELECT t.a AS a, t.b + 1 AS c FROM t AS t GROUP BY t.b + 1"},
        QualifyCase{"SELECT 'k' AS c, COUNT(*) FROM t GROUP BY c",
                    "SELECT 'k' AS c, COUNT(*) AS _col_1 FROM t AS t GROUP BY 1"},
        QualifyCase{"SELECT *, a FROM t GROUP BY 2",
                    "SELECT t.a AS a, t.b AS b, t.d AS d, t.a AS a FROM t AS t GROUP BY t.b"},
        QualifyCase{"SELECT a FROM t GROUP BY 1.0", "SELECT t.a AS a FROM t AS t GROUP BY 1.0"},
        // Correlated references, CTE column lists, struct fields.
        QualifyCase{"SELECT x FROM a WHERE EXISTS(SELECT 1 FROM b WHERE y = x)",
                    "SELECT a.x AS x FROM a AS a WHERE EXISTS(SELECT 1 AS _col_0 FROM b WHERE b.y = a.x)"},
        QualifyCase{
            "WITH w(p, q) AS (SELECT a, b AS z, d FROM t) SELECT p FROM w",
            "WITH w(p, q) AS (SELECT t.a AS p, t.b AS q, t.d AS d FROM t AS t) SELECT w.p AS p FROM w AS w"},
        QualifyCase{"SELECT s.f FROM u", "SELECT u.s.f AS _col_0 FROM u AS u"},
        // A derived table without a name: its columns stay bare.
        QualifyCase{"SELECT x FROM (SELECT x FROM a) WHERE x > 0",
                    "SELECT x AS x FROM (SELECT a.x AS x FROM a AS a) WHERE x > 0"},
        // Unresolved columns stay.
        QualifyCase{"SELECT nope, id FROM a JOIN b ON a.x = b.y",
                    "SELECT nope AS nope, id AS id FROM a AS a JOIN b AS b ON a.x = b.y"},
        // Errors.
        QualifyCase{"SELECT c.* FROM a", "error: Unknown table: c"},
        QualifyCase{"SELECT A.* FROM a", "error: Unknown table: A"},
        QualifyCase{"SELECT a, b FROM t GROUP BY 3", "error: Unknown output column: 3"},
        QualifyCase{"SELECT a FROM t GROUP BY 0", "error: Unknown output column: 0"},
        QualifyCase{"SELECT z.k FROM t", "error: Unknown table: z"}));

// The optimizer's options: nothing inlined or expanded, and an unresolved
// column fails the rule.
class QualifyForOptimizer : public ::testing::TestWithParam<QualifyCase> {};

TEST_P(QualifyForOptimizer, Rewrites) {
  const QualifyCase& c = GetParam();
  QualifyOptions options;
  options.name_dialect = c.dialect;
  EXPECT_EQ(outcome_text(run_qualify_rule(parse_ok(c.sql, c.dialect), fixture_schema(), options, {}, {}),
                         c.dialect),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QualifyForOptimizer,
    ::testing::Values(
        QualifyCase{"SELECT x FROM a JOIN b USING (id)", "SELECT a.x AS x FROM a JOIN b ON a.id = b.id"},
        QualifyCase{"SELECT *, 1 FROM p JOIN q ON p.x = q.z",
                    "SELECT *, 1 AS _col_1 FROM p JOIN q ON p.x = q.z"},
        QualifyCase{"SELECT a AS x FROM t ORDER BY x", "SELECT t.a AS x FROM t ORDER BY x"},
        QualifyCase{"SELECT 1 FROM t GROUP BY 1", "SELECT 1 AS _col_0 FROM t GROUP BY 1"},
        QualifyCase{"INSERT INTO q SELECT x FROM a", "INSERT INTO q SELECT a.x AS x FROM a"},
        QualifyCase{"SELECT x FROM a UNION SELECT y FROM b",
                    "SELECT a.x AS x FROM a UNION SELECT b.y AS y FROM b"},
        QualifyCase{"SELECT id FROM a JOIN b ON a.x = b.y", "error: Ambiguous column: id"},
        QualifyCase{"SELECT nope FROM t", "error: Unknown column: nope"},
        QualifyCase{"SELECT t.nope FROM t", "error: Unknown column: nope"},
        // A derived table cannot see the sources beside it.
        QualifyCase{"SELECT s.y FROM a JOIN (SELECT y, x FROM b) AS s ON TRUE", "error: Unknown column: x"},
        // A lambda's parameter is no column.
        QualifyCase{"SELECT TRANSFORM(x, id -> id + 1) FROM a",
                    "SELECT TRANSFORM(a.x, id -> id + 1) AS _col_0 FROM a", D::Spark}));

TEST(QualifyRule, DriverKeepsTheTreeWhenQualificationFails) {
  OptimizerOptions options;
  options.schema = &fixture_schema();
  options.dialect = D::Generic;
  const auto optimized = [&](const char* sql) {
    return outcome_text(run_optimizer(parse_ok(sql), options, default_optimizer_rules()), D::Generic);
  };
  EXPECT_EQ(optimized("SELECT x FROM a WHERE x > 3"), "SELECT a.x AS x FROM a WHERE a.x > 3");
  EXPECT_EQ(optimized("SELECT id FROM a JOIN b ON a.x = b.y"), "SELECT id FROM a JOIN b ON a.x = b.y");
}

// Every statement of the corpora qualifies against a schema that knows no
// table, and what comes out reads again.
TEST(QualifyRule, SelectCorporaQualifyAndReadAgain) {
  const std::filesystem::path data = TW_TEST_DATA_DIR;
  for (const auto& [file, dialect] :
       {std::pair{"spider_select.txt", D::SQLite}, std::pair{"gretel_select.txt", D::MySQL}}) {
    const SchemaInfo empty(dialect);
    const auto statements = test_support::read_lines(data / file);
    ASSERT_GT(statements.size(), 1000u) << file;
    for (const auto& sql : statements) {
      auto parsed = parse_sql(sql, dialect);
      ASSERT_TRUE(parsed.ok()) << file << ": " << sql;
      for (auto& statement : *parsed) {
        QualifyResult result = qualify_with_schema(std::move(statement), empty, dialect);
        const auto* qualified = std::get_if<Expression>(&result);
        if (!qualified) continue;
        Result<std::string> text = generate_sql(dialect_of_type(dialect), *qualified);
        ASSERT_TRUE(text.ok()) << sql;
        EXPECT_TRUE(parse_sql(*text, dialect).ok()) << sql << "\n -> " << *text;
      }
    }
  }
}

// Nested levels run on fresh stack segments, and each level's scope reads
// the derived table below through its select list (no copy of the levels
// below it), so 2000 levels qualify quickly.
TEST(QualifyRule, DeeplyNestedDerivedTables) {
  constexpr std::size_t kDepth = 2000;
  std::string sql;
  for (std::size_t i = 0; i < kDepth; ++i) sql += "SELECT * FROM (";
  sql += "SELECT x FROM a";
  for (std::size_t i = 0; i < kDepth; ++i) sql += ") AS s";
  auto parsed = parse_one_sql(sql, D::Generic, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(parsed.ok());
  test_support::run_on_small_stack([&] {
    QualifyResult result = qualify_with_schema(std::move(*parsed), fixture_schema(), D::Generic);
    const auto* qualified = std::get_if<Expression>(&result);
    ASSERT_NE(qualified, nullptr);
    const auto* top = qualified->get_if<Kind::Select>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(outcome_text(Expression(top->expressions.front()), D::Generic), "s.x AS x");
  });
}

}  // namespace
}  // namespace tarnwick
