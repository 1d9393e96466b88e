// The summaries of a traced column: each node's origins as the leaves below
// it give them, computed once for the whole trace, in work linear in a
// chain of set operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/entries.h"
#include "lineage/lineage.h"
#include "query_analysis/report/analysis.h"

namespace tarnwick {
namespace {

LineageNode trace_first_column(const std::string& sql) {
  Result<std::vector<Expression>> parsed =
      parse_sql_with_dialect_type(sql, DialectType::Generic, ComplexityGuardOptions::unlimited());
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().to_string());
  if (!parsed.ok()) return {};
  Result<Expression> prepared = qualify_for_lineage(parsed->front(), nullptr, std::nullopt, false);
  EXPECT_TRUE(prepared.ok());
  if (!prepared.ok()) return {};
  Result<LineageNode> node = compute_lineage(ColumnTarget{std::nullopt, 0}, *prepared, std::nullopt, false);
  EXPECT_TRUE(node.ok()) << (node.ok() ? "" : node.error().to_string());
  return node.ok() ? std::move(*node) : LineageNode{};
}

std::vector<const LineageNode*> all_nodes(const LineageNode& root) {
  std::vector<const LineageNode*> out;
  std::vector<const LineageNode*> stack{&root};
  while (!stack.empty()) {
    const LineageNode* node = stack.back();
    stack.pop_back();
    out.push_back(node);
    for (const LineageNode& child : node->downstream) stack.push_back(&child);
  }
  return out;
}

std::string chain(int branches, bool one_table) {
  std::string sql = "SELECT a FROM t0";
  for (int i = 1; i < branches; ++i) sql += " UNION ALL SELECT a FROM t" + std::to_string(one_table ? 0 : i);
  return sql;
}

// Every node's summary, whether read before or after its parents', lists
// what the leaves below it give, first occurrences kept in order.
TEST(TraceSummaries, EveryNodeListsItsLeavesOriginsOnce) {
  const std::vector<std::string> cases = {
      "SELECT a FROM t",
      chain(6, false),
      chain(6, true),
      "SELECT a FROM t0 UNION ALL SELECT a FROM t1 UNION ALL SELECT a FROM t0 UNION ALL SELECT a FROM t2",
      "SELECT a FROM t0 UNION ALL (SELECT a FROM t1 UNION ALL SELECT a FROM t0)",
      "(SELECT a FROM t1 UNION SELECT b FROM t2) EXCEPT (SELECT a FROM t2 UNION SELECT a FROM t1)",
      "SELECT x.a + y.b FROM x JOIN y ON x.k = y.k UNION ALL SELECT a + a FROM x",
      "WITH c AS (SELECT a FROM t0 UNION ALL SELECT a FROM t1) SELECT a FROM c UNION ALL SELECT a FROM t1",
  };
  const ConfidenceMap no_confidence;
  for (const std::string& sql : cases) {
    const LineageNode root = trace_first_column(sql);
    const std::vector<const LineageNode*> nodes = all_nodes(root);
    TraceSummaries top_down(no_confidence);
    for (const LineageNode* node : nodes)
      EXPECT_EQ(top_down.of(*node).origins(), lineage_origins(*node)) << sql << " at " << node->name;
    TraceSummaries bottom_up(no_confidence);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
      EXPECT_EQ(bottom_up.of(**it).origins(), lineage_origins(**it)) << sql << " at " << (*it)->name;
  }
}

// A chain's summaries read each branch's origins once, not those of every
// branch below each level again.
TEST(TraceSummaries, ChainReadsEachBranchOnce) {
  constexpr int kBranches = 400;
  const ConfidenceMap no_confidence;
  for (const bool one_table : {false, true}) {
    const LineageNode root = trace_first_column(chain(kBranches, one_table));
    TraceSummaries summaries(no_confidence);
    const std::vector<ColumnOrigin> origins = summaries.of(root).origins();
    EXPECT_EQ(origins.size(), one_table ? 1u : static_cast<std::size_t>(kBranches));
    EXPECT_LE(summaries.origins_read(), static_cast<std::size_t>(2 * kBranches))
        << "one table: " << one_table;
  }
}

}  // namespace
}  // namespace tarnwick
