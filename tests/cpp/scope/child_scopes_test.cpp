// The scopes of queries nested in a scope's expressions, and how sources
// named like CTEs are told apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/records_fwd.h"
#include "parser/parse.h"
#include "scope/build.h"
#include "scope/scope.h"

namespace tarnwick {
namespace {

using D = DialectType;

Expression parse_one(const std::string& sql, D dialect = D::Generic) {
  auto r = parse_one_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? std::move(*r) : Expression();
}

TEST(ChildScopes, OneScopePerNestedQueryOutsideTheSources) {
  struct Case {
    const char* sql;
    std::size_t subqueries;
    std::size_t derived;
  };
  const std::vector<Case> cases = {
      {"SELECT (SELECT 1) FROM t", 1, 0},
      // An aliased subquery is a source in FROM, and no child scope in a projection.
      {"SELECT * FROM (SELECT 1) AS d", 0, 1},
      {"SELECT (SELECT 1) AS x FROM t", 1, 0},
      // The joined subquery is a source; the IN query of its condition a child scope.
      {"SELECT * FROM t JOIN (SELECT 1 AS k) AS j ON t.k IN (SELECT k FROM u)", 1, 1},
      {"SELECT * FROM t WHERE EXISTS (SELECT 1) AND t.a = ANY (SELECT 2) AND t.b > ALL (SELECT 3)", 3, 0},
      {"SELECT * FROM t WHERE a IN (1, 2)", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const Scope root = build_scope(parse_one(c.sql, D::PostgreSQL));
    EXPECT_EQ(root.subquery_scopes.size(), c.subqueries);
    EXPECT_EQ(root.derived_table_scopes.size(), c.derived);
    for (const auto& sub : root.subquery_scopes) {
      EXPECT_EQ(sub.kind, ScopeKind::Subquery);
      EXPECT_TRUE(is_query_kind(sub.expression.kind()));
    }
  }
}

TEST(ChildScopes, OnlyTheWhereSubqueryIsTraversed) {
  const Scope root =
      build_scope(parse_one("SELECT * FROM (SELECT x FROM a) AS d WHERE y IN (SELECT y FROM b)"));
  const auto order = traverse(root);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0]->kind, ScopeKind::Subquery);
  EXPECT_TRUE(order[0]->sources.contains("b"));
  EXPECT_EQ(order[1], &root);
}

TEST(ChildScopes, AQualifiedNameIsATableEvenWhenACteHasItsName) {
  const Scope root = build_scope(parse_one("WITH c AS (SELECT 1) SELECT * FROM db.c"));
  const ScopeSource* source = root.sources.find("c");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->kind, SourceKind::Table);
  EXPECT_FALSE(source->has_scope);
  const Scope plain = build_scope(parse_one("WITH c AS (SELECT 1) SELECT * FROM c"));
  EXPECT_EQ(plain.sources.find("c")->kind, SourceKind::Cte);
}

}  // namespace
}  // namespace tarnwick
