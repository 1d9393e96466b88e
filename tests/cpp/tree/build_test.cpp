// Row limits split into the LIMIT and FETCH slots of a SELECT.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "expressions/nodes/common/fetch.h"
#include "expressions/nodes/common/limit.h"
#include "expressions/nodes/shared_records.h"
#include "support/support.h"
#include "tree/build.h"
#include "tree/row_limits.h"

namespace tarnwick {
namespace {

using test_support::tree_text;

// A row limit arrives as one optional expression and leaves in at most one of two slots: a Limit
// node fills limit, a Fetch node fills fetch, and no value leaves both empty. Each block builds
// one form by hand and checks the filled slot and the empty one.
TEST(LimitAndFetchParts, EachFormOfRowLimit) {
  EXPECT_FALSE(limit_and_fetch_parts(std::nullopt).limit);
  EXPECT_FALSE(limit_and_fetch_parts(std::nullopt).fetch);

  // The percent flag is set so that a split which rebuilt the record from its count alone would
  // fail.
  ast::Limit limit;
  limit.this_ = make_number_literal("5");
  limit.percent = true;
  LimitAndFetch from_limit = limit_and_fetch_parts(Expression::make<Kind::Limit>(std::move(limit)));
  ASSERT_TRUE(from_limit.limit);
  EXPECT_TRUE(from_limit.limit->percent);
  EXPECT_FALSE(from_limit.fetch);

  ast::Fetch fetch;
  fetch.count = make_number_literal("3");
  LimitAndFetch from_fetch = limit_and_fetch_parts(Expression::make<Kind::Fetch>(std::move(fetch)));
  EXPECT_FALSE(from_fetch.limit);
  ASSERT_TRUE(from_fetch.fetch);
  ASSERT_TRUE(from_fetch.fetch->count);
  EXPECT_EQ(tree_text(*from_fetch.fetch->count), tree_text(make_number_literal("3")));

  // A bare count has no record of its own, so it is wrapped in a new Limit whose percent is false
  // and whose comments are empty.
  LimitAndFetch from_count = limit_and_fetch_parts(make_number_literal("10"));
  ASSERT_TRUE(from_count.limit);
  EXPECT_FALSE(from_count.limit->percent);
  EXPECT_TRUE(from_count.limit->comments.empty());
  EXPECT_EQ(tree_text(from_count.limit->this_), tree_text(make_number_literal("10")));
  EXPECT_FALSE(from_count.fetch);
}

}  // namespace
}  // namespace tarnwick
