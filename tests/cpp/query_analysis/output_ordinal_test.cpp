// The select-list item behind an output ordinal, and the lean lineage nodes
// the query analysis traces with.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/queries.h"
#include "lineage/lineage.h"
#include "scope/output_columns.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::parse_ok;

// The ordinal lookup agrees with the numbered list for every ordinal, one
// past the end included: stars stop the numbering, an alias list gives one
// ordinal per name, unnamed items count.
TEST(OutputOrdinal, AgreesWithTheNumberedList) {
  for (const char* sql : {"SELECT a, b AS c, 1 + 2, f(x) FROM t", "SELECT a, *, b FROM t", "SELECT * FROM t",
                          "SELECT t.*, a FROM t", "SELECT a, b, c.* FROM t AS c",
                          "SELECT STACK(2, a, b) AS (x, y), z FROM t", "SELECT 1"}) {
    const Expression query = parse_ok(sql, DialectType::Spark);
    const ast::Select& select = query.get<Kind::Select>();
    const std::vector<SelectOutputColumn> columns = select_output_columns(select);
    for (std::uint64_t k = 0; k <= columns.size() + 1; ++k) {
      std::optional<std::size_t> expected;
      bool indeterminate = false;
      for (const SelectOutputColumn& c : columns) {
        if (c.column.kind == OutputColumnKind::Wildcard) {
          indeterminate = !c.column.ordinal || *c.column.ordinal <= k;
          if (indeterminate) break;
        } else if (c.column.ordinal == k) {
          expected = c.projection;
          break;
        }
      }
      const OrdinalProjection found = select_projection_at(select, k);
      EXPECT_EQ(found.projection, expected) << sql << " @" << k;
      EXPECT_EQ(found.behind_star, indeterminate) << sql << " @" << k;
    }
  }
}

// Every leaf of the trace, as the source name and the column text.
std::vector<std::string> leaves(const LineageNode& root) {
  std::vector<std::string> out;
  std::vector<const LineageNode*> stack{&root};
  while (!stack.empty()) {
    const LineageNode* n = stack.back();
    stack.pop_back();
    if (n->downstream.empty()) out.push_back(n->source_name + ":" + n->name);
    for (const LineageNode& child : n->downstream) stack.push_back(&child);
  }
  return out;
}

// Lean nodes keep the leaves and the set operation's own clauses, and drop
// the copies of the operands and of the queries read.
TEST(OutputOrdinal, LeanLineageKeepsLeavesAndOwnClauses) {
  const Expression query =
      parse_ok("SELECT a FROM t UNION (SELECT b FROM u) UNION SELECT c FROM v ORDER BY a LIMIT 2");
  StatementLineage whole(query, std::nullopt, false);
  StatementLineage lean(query, std::nullopt, false, LineageNodeCopies::Lean);
  Result<LineageNode> w = whole.trace(ColumnTarget{std::nullopt, 0});
  Result<LineageNode> l = lean.trace(ColumnTarget{std::nullopt, 0});
  ASSERT_TRUE(w.ok() && l.ok());
  EXPECT_EQ(leaves(*l), leaves(*w));
  EXPECT_EQ(w->expression, query);
  const ast::Union& op = l->expression.get<Kind::Union>();
  EXPECT_TRUE(op.left.is(Kind::Null));
  EXPECT_TRUE(op.right.is(Kind::Null));
  EXPECT_EQ(op.order_by, query.get<Kind::Union>().order_by);
  EXPECT_EQ(op.limit, query.get<Kind::Union>().limit);
  EXPECT_TRUE(l->source.is(Kind::Null));
}

}  // namespace
}  // namespace tarnwick
