// The read-only walks: depth-first, breadth-first and the scope walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

// Trees are parsed from SQL or built by hand, walked to the end, and reduced to short labels, so
// that a visiting order can be compared as a plain list of strings. The three walks share one
// protocol, next() until it returns null, which lets a single template drive them all. A failed
// parse is reported here and yields a default expression, so the caller goes on to fail its own
// checks.
Expression parse_one(const std::string& sql) {
  auto r = parse_sql(sql, DialectType::Generic);
  EXPECT_TRUE(r.ok()) << sql;
  if (!r.ok() || r->empty()) return Expression();
  return std::move((*r)[0]);
}

// Columns and tables are labelled by name because their kind alone would not tell a from b; other
// nodes show their kind.
std::string label(const Expression& e) {
  if (const auto* c = e.get_if<Kind::Column>()) return c->name.name;
  if (const auto* t = e.get_if<Kind::Table>()) return "table " + t->name.name;
  return std::string(e.kind_name());
}

// The labels are copied out as strings, so the result may outlive the tree. The root itself must
// last for the whole walk; a temporary passed in the call does.
template <class Walk>
std::vector<std::string> labels(const Expression& root) {
  Walk w(root);
  std::vector<std::string> out;
  while (const Expression* e = w.next()) out.push_back(label(*e));
  return out;
}

// The select-list expression of a single-item SELECT.
const Expression& item(const Expression& select) { return select.get<Kind::Select>().expressions.at(0); }

TEST(Walks, DepthFirstAndBreadthFirstOrders) {
  // The SELECT is kept in a named variable because item() returns a reference into it.
  const Expression q = parse_one("SELECT a + b * c");
  const Expression& e = item(q);
  EXPECT_EQ(labels<DfsIter>(e), (std::vector<std::string>{"Add", "a", "Mul", "b", "c"}));
  const Expression r = parse_one("SELECT (a + b) * (c - d)");
  EXPECT_EQ(labels<DfsIter>(item(r)),
            (std::vector<std::string>{"Mul", "Paren", "Add", "a", "b", "Paren", "Sub", "c", "d"}));
  // Breadth-first visits level by level: both Paren nodes come before Add and Sub, and the four
  // columns come last.
  EXPECT_EQ(labels<BfsIter>(item(r)),
            (std::vector<std::string>{"Mul", "Paren", "Paren", "Add", "Sub", "a", "b", "c", "d"}));
}

TEST(Walks, ScopeWalkStopsAtNestedQueries) {
  struct Case {
    const char* sql;
    std::vector<std::string> nodes;
  };
  // The In node and its left side y are visited, but nothing of the query on its right. A derived
  // table in FROM is left out whole, so the second case ends at Star.
  const std::vector<Case> cases = {
      {"SELECT x FROM t WHERE y IN (SELECT z FROM u)", {"Select", "x", "table t", "In", "y"}},
      {"SELECT * FROM (SELECT 1) AS d", {"Select", "Star"}},
      {"SELECT a FROM t JOIN u ON p = q", {"Select", "a", "table t", "table u", "Eq", "p", "q"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(labels<ScopeWalk>(parse_one(c.sql)), c.nodes);
  }
}

// A walk that used one call frame per level could exhaust the stack here. The tree's destruction
// at the end of the test has to cope with the same depth.
TEST(Walks, DeepChainsDoNotRecurse) {
  // Built directly: far deeper than the parser's depth guard admits.
  constexpr std::size_t kDepth = 200000;
  Expression e = Expression::unit(Kind::Null);
  for (std::size_t i = 0; i < kDepth; ++i) {
    ast::KindRecord<Kind::Not>::type n;
    n.this_ = std::move(e);
    e = Expression::make<Kind::Not>(std::move(n));
  }
  std::size_t dfs = 0, bfs = 0;
  DfsIter d(e);
  while (d.next()) ++dfs;
  BfsIter b(e);
  while (b.next()) ++bfs;
  // The extra one is the Null at the bottom, below the 200000 Not nodes.
  EXPECT_EQ(dfs, kDepth + 1);
  EXPECT_EQ(bfs, kDepth + 1);
}

TEST(Walks, ChildrenUnderCtesAreMarked) {
  const Expression q = parse_one("WITH c AS (SELECT 1) SELECT a FROM c JOIN d ON TRUE");
  std::vector<bool> flags;
  mark_children_under_ctes(q, flags);
  ASSERT_FALSE(flags.empty());
  // Adding a bool counts one for each true flag. The single WITH entry gives exactly one, although
  // its query has a literal nested inside; a, c, d and TRUE add none.
  std::size_t under = 0;
  for (bool f : flags) under += f;
  EXPECT_EQ(under, 1u);
}

}  // namespace
}  // namespace tarnwick
