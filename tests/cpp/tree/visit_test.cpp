// The one read-only walk: pre-order in slot order, with continue, skip and
// stop; walks started from inside a walk; depths; level order; trees deeper
// than the native stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/statements.h"
#include "parser/parse.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

// Checks the tree walks by recording what their visitors see. The small trees come from SQL
// through parse_one, and the very deep one is built by hand. Node names, depths and counts
// gathered in the visitors are then compared with fixed text or with the result of a second walk.
Expression parse_one(std::string_view sql) {
  auto r = parse_one_sql(sql, DialectType::Generic);
  EXPECT_TRUE(r.ok()) << r.error().to_string();
  return std::move(*r);
}

TEST(TreeWalk, ContinueSkipAndStop) {
  const Expression tree = parse_one("SELECT a + b, c FROM t");
  struct Case {
    const char* name;
    // A plain function pointer is enough, as none of the lambdas in the table captures anything.
    WalkStep (*step)(const Expression&);
    std::string expected;
  };
  const Case cases[] = {
      {"continue", [](const Expression&) { return WalkStep::Continue; },
       "select add column column column table"},
      {"skip_add",
       [](const Expression& n) { return n.is(Kind::Add) ? WalkStep::SkipChildren : WalkStep::Continue; },
       "select add column table"},
      {"stop_at_first_column",
       [](const Expression& n) { return n.is(Kind::Column) ? WalkStep::Stop : WalkStep::Continue; },
       "select add column"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys;
    // The name is recorded before the step is chosen, so a node that skips its children or stops
    // the walk is still listed. The result is true only when a visitor stopped the walk.
    const bool stopped = walk_tree(tree, [&](const Expression& node) {
      keys.emplace_back(expression_type_name(node));
      return c.step(node);
    });
    std::string text;
    for (const std::string& k : keys) text += (text.empty() ? "" : " ") + k;
    EXPECT_EQ(text, c.expected) << c.name;
    EXPECT_EQ(stopped, std::string(c.name) == "stop_at_first_column") << c.name;
  }
}

// A visitor that walks each node's subtree again sees what a walk of that
// subtree alone sees: the walks in progress keep lists of their own.
TEST(TreeWalk, WalksInsideAWalkKeepTheirOwnLists) {
  const Expression tree = parse_one("SELECT f(a, g(b)), c FROM t WHERE d > 1");
  std::size_t total = 0;
  std::size_t outer = 0;
  walk_tree(tree, [&](const Expression& node) {
    ++outer;
    // The inner walk starts at the node itself, so each node is counted by its own visit and by
    // that of every ancestor. For b, below g, f and the SELECT, that makes four.
    walk_tree(node, [&](const Expression&) {
      ++total;
      return WalkStep::Continue;
    });
    return WalkStep::Continue;
  });
  // Every node is counted once per ancestor-or-self.
  std::size_t expected = 0;
  walk_tree_with_depth(tree, [&](const Expression&, std::size_t depth) {
    // A node at depth d has d ancestors, so it adds d + 1; b at depth 3 adds the same four.
    expected += depth + 1;
    return WalkStep::Continue;
  });
  // The ten are the SELECT, f, a, g, b, c, the table, the comparison, d and the literal 1.
  EXPECT_EQ(outer, 10u);
  EXPECT_EQ(total, expected);
}

TEST(TreeWalk, DepthsAndLevelOrder) {
  const Expression tree = parse_one("SELECT a + 1 FROM t");
  std::vector<std::size_t> depths;
  walk_tree_with_depth(tree, [&](const Expression&, std::size_t depth) {
    depths.push_back(depth);
    return WalkStep::Continue;
  });
  std::vector<std::string> preorder;
  walk_tree(tree, [&](const Expression& n) {
    preorder.emplace_back(expression_type_name(n));
    return WalkStep::Continue;
  });
  ASSERT_EQ(depths.size(), preorder.size());
  EXPECT_EQ(depths.front(), 0u);
  std::string levels;
  walk_tree_breadth_first(tree, [&](const Expression& n) {
    levels += std::string(levels.empty() ? "" : " ") + std::string(expression_type_name(n));
    return WalkStep::Continue;
  });
  // The table comes before the operands of the addition, because it is a child of the SELECT as
  // the addition is. Pre-order would put it last.
  EXPECT_EQ(levels, "select add table column literal");
}

TEST(TreeWalk, DeepTreesNeedNoNativeRecursion) {
  Expression e = make_column("x");
  constexpr int kDepth = 200000;
  for (int i = 0; i < kDepth; ++i) {
    ast::Paren p;
    // Moving the tree into its new parent wraps it from the inside out without copying what is
    // already built.
    p.this_ = std::move(e);
    e = Expression::make<Kind::Paren>(std::move(p));
  }
  std::size_t deepest = 0;
  walk_tree_with_depth(e, [&](const Expression&, std::size_t depth) {
    deepest = std::max(deepest, depth);
    return WalkStep::Continue;
  });
  // The root has depth 0, so the column under 200000 parentheses has depth 200000.
  EXPECT_EQ(deepest, static_cast<std::size_t>(kDepth));
}

}  // namespace
}  // namespace tarnwick
