// The invariant the aggregate action table enforces. Aggregates through
// transpile (collected arrays and their NULL values, string aggregation,
// percentiles, value picking, statistics, FILTER for Snowflake, the
// refusals under raise) are the cases of
// tests/data/cases/normalization_aggregates.txt.
#include <gtest/gtest.h>

#include <string>

#include "dialect_type.h"
#include "normalization/aggregates.h"
#include "normalization/context.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

// A node the router never hands an action: an Internal error for the
// actions that say so, the node unchanged for the others.
TEST(AggregateActionTable, KindMismatchIsInternalOnlyWhereDeclared) {
  const NormalizationContext c{false, D::Snowflake, D::DuckDB, nullptr};
  struct Row {
    AggregateAction action;
    const char* message;  // nullptr: unchanged
  };
  const Row rows[] = {
      {AggregateAction::SnowflakeArrayAggWithinGroup,
       "internal error: entered unreachable code: action only triggered for WithinGroup expressions"},
      {AggregateAction::ArrayAggIgnoreNullsToFilter,
       "internal error: entered unreachable code: action only triggered for ArrayAgg expressions"},
      {AggregateAction::DuckdbQuantileForTarget,
       "internal error: entered unreachable code: action only triggered for AggregateFunction expressions"},
      {AggregateAction::SnowflakeMedianToClickhouse,
       "internal error: entered unreachable code: action only triggered for Median expressions"},
      {AggregateAction::AnyValueHavingToArgNull, nullptr},
      {AggregateAction::FilterToIff, nullptr},
      {AggregateAction::StringAggForTarget, nullptr},
  };
  for (const Row& row : rows) {
    auto r = normalize_aggregate(row.action, make_column("x"), c);
    if (row.message) {
      ASSERT_FALSE(r.ok()) << static_cast<int>(row.action);
      EXPECT_EQ(r.error().kind, ErrorKind::Internal);
      EXPECT_NE(r.error().to_string().find(row.message), std::string::npos) << r.error().to_string();
    } else {
      ASSERT_TRUE(r.ok()) << static_cast<int>(row.action);
      EXPECT_TRUE(r->is(Kind::Column)) << static_cast<int>(row.action);
    }
  }
}

TEST(AggregateActionTable, CorrWrapsAnyNode) {
  const NormalizationContext c{false, D::Snowflake, D::DuckDB, nullptr};
  auto r = normalize_aggregate(AggregateAction::CorrNanToNull, make_column("x"), c);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->is(Kind::Case));
}

}  // namespace
}  // namespace tarnwick
