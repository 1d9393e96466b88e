// The empty-slot check the driver runs around each stage where assertions
// are on: a Null left where a rewrite moved a join's source or a FROM item
// out is counted, a NULL that the statement holds as a value is not.
#include <gtest/gtest.h>

#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/slot_check.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::parse_ok;

TEST(EmptySlots, NullValuesAreNotEmptySlots) {
  for (const char* sql :
       {"SELECT NULL, COALESCE(a, NULL) FROM t CROSS JOIN u WHERE x = NULL",
        "SELECT CASE WHEN a THEN NULL ELSE NULL END FROM t LEFT JOIN u ON t.a = u.a",
        "INSERT INTO t VALUES (NULL, 1)", "SELECT a FROM (VALUES (1, 2), (NULL, 3)) AS v(a, b)"}) {
    EXPECT_EQ(empty_nested_slots(parse_ok(sql)).count, 0u) << sql;
  }
}

TEST(EmptySlots, SourcesMovedOutAreCountedWithTheFirstPath) {
  Expression e = parse_ok("SELECT a FROM t CROSS JOIN u JOIN v ON v.a = t.a");
  ast::Select& s = e.get<Kind::Select>();
  ASSERT_TRUE(s.from);
  ASSERT_EQ(s.joins.size(), 2u);
  Expression taken = std::move(s.from->expressions[0]);
  Expression joined = std::move(s.joins[1].this_);
  const EmptySlots found = empty_nested_slots(e);
  EXPECT_EQ(found.count, 2u);
  EXPECT_EQ(found.first, "Select from.expressions[0]");
  // In a nested query too.
  Expression outer = parse_ok("SELECT * FROM (SELECT a FROM t JOIN u ON TRUE) AS q");
  EXPECT_EQ(empty_nested_slots(outer).count, 0u);
  auto* sub = outer.get<Kind::Select>().from->expressions[0].get_if<Kind::Subquery>();
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(sub->this_.is(Kind::Select));
  Expression inner = std::move(sub->this_.get<Kind::Select>().joins[0].this_);
  const EmptySlots nested = empty_nested_slots(outer);
  EXPECT_EQ(nested.count, 1u);
  EXPECT_EQ(nested.first, "Select joins[0].this");
}

}  // namespace
}  // namespace tarnwick
