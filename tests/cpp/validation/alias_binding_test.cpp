// Projection aliases referenced outside their own expression: which
// references of one SELECT are bound, with which type, per dialect.
#include "validation/alias_binding.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "schema/build_schema.h"
#include "scope/build.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;

ValidationSchema schema_of_t() {
  ValidationSchema schema;
  SchemaTable t;
  t.name = "t";
  for (const char* name : {"a", "b"}) {
    SchemaColumn column;
    column.name = name;
    column.type = "INT";
    t.columns.push_back(column);
  }
  schema.tables.push_back(t);
  return schema;
}

struct Bound {
  std::string sql;  // the SELECT after binding, generic SQL
  std::size_t references = 0;
};

Bound bind(const char* sql, D dialect, bool infer_types, const ValidationSchema& schema) {
  const Expression statement = test_support::parse_ok(sql, dialect);
  const SchemaInfo info = build_schema(schema, dialect);
  Scope scope = build_query_scope(build_scope(statement));
  AliasReferences references;
  bind_projection_aliases(scope, {}, info, dialect, infer_types, references);
  const Result<std::string> text = generate_sql(dialect_for_type(D::Generic), scope.expression);
  EXPECT_TRUE(text.ok()) << sql;
  return {text.ok() ? *text : std::string(), references.size()};
}

TEST(AliasBinding, ReferencesByDialectAndClause) {
  struct Case {
    const char* sql;
    D dialect;
    bool infer_types;
    const char* expected;
    std::size_t references;
  };
  const std::vector<Case> cases = {
      // GROUP BY an alias: typed from its expression when types are inferred.
      {"SELECT a + 1 AS x FROM t GROUP BY x", D::PostgreSQL, true,
       "SELECT a + 1 AS x FROM t GROUP BY CAST(x AS INT)", 1},
      {"SELECT a + 1 AS x FROM t GROUP BY x", D::PostgreSQL, false, "SELECT a + 1 AS x FROM t GROUP BY x", 1},
      {"SELECT a + 1 AS x FROM t GROUP BY x", D::TSQL, false, "SELECT a + 1 AS x FROM t GROUP BY x", 0},
      // WHERE sees aliases in snowflake and duckdb only.
      {"SELECT a AS x FROM t WHERE x > 1", D::Snowflake, false, "SELECT a AS x FROM t WHERE x > 1", 1},
      {"SELECT a AS x FROM t WHERE x > 1", D::DuckDB, false, "SELECT a AS x FROM t WHERE x > 1", 1},
      {"SELECT a AS x FROM t WHERE x > 1", D::PostgreSQL, false, "SELECT a AS x FROM t WHERE x > 1", 0},
      // A source column of the alias's name is the column, not the alias.
      {"SELECT a AS b, b + 1 AS c FROM t", D::DuckDB, false, "SELECT a AS b, b + 1 AS c FROM t", 0},
      // Later projections see earlier aliases only.
      {"SELECT y + 1 AS x, a AS y, x + 1 AS z FROM t", D::DuckDB, false,
       "SELECT y + 1 AS x, a AS y, x + 1 AS z FROM t", 1},
      // An alias given twice binds nothing.
      {"SELECT a AS x, b AS x FROM t GROUP BY x", D::PostgreSQL, false,
       "SELECT a AS x, b AS x FROM t GROUP BY x", 0},
      // Typed through the CTEs the SELECT reads, directly or through another
      // CTE, under any case of the name; a CTE it does not read is no part
      // of the typing.
      {"WITH a AS (SELECT CAST(1.5 AS DOUBLE) AS v), b AS (SELECT v FROM A), c AS (SELECT 'x' AS v) "
       "SELECT v + 1 AS x FROM b GROUP BY x",
       D::PostgreSQL, true,
       "WITH a AS (SELECT CAST(1.5 AS DOUBLE) AS v), b AS (SELECT v FROM A), c AS (SELECT 'x' AS v) "
       "SELECT v + 1 AS x FROM b GROUP BY CAST(x AS DOUBLE)",
       1},
      // A source whose columns are not known switches binding off.
      {"SELECT a AS x FROM u GROUP BY x", D::PostgreSQL, false, "SELECT a AS x FROM u GROUP BY x", 0},
  };
  const ValidationSchema schema = schema_of_t();
  for (const Case& c : cases) {
    const Bound bound = bind(c.sql, c.dialect, c.infer_types, schema);
    EXPECT_EQ(bound.sql, c.expected) << c.sql;
    EXPECT_EQ(bound.references, c.references) << c.sql;
  }
}

// The rewrite replaces exactly the recorded references; other columns of
// the same name stay columns.
TEST(AliasBinding, RewriteTouchesOnlyRecordedReferences) {
  Expression statement = test_support::parse_ok("SELECT x, x FROM t");
  const auto& select = statement.get<Kind::Select>();
  const std::optional<ReferenceKey> second = column_reference_key(select.expressions[1].get<Kind::Column>());
  ASSERT_TRUE(second.has_value());
  AliasReferences references;
  references.emplace(*second, ast::DataType{ast::DataType::Unknown{}});
  const Expression rewritten = rewrite_alias_references(statement, references);
  const auto& items = rewritten.get<Kind::Select>().expressions;
  EXPECT_TRUE(items[0].is(Kind::Column));
  EXPECT_TRUE(items[1].is(Kind::Identifier));
}

}  // namespace
}  // namespace tarnwick
