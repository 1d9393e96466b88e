// An interval written as one text, split into its value and unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "expressions/nodes/leaves.h"
#include "transforms/interval_text.h"

namespace tarnwick {
namespace {

TEST(TextFunctions, SplitIntervalText) {
  auto r = split_interval_text("5   days");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->second, 4);
  EXPECT_EQ(std::get<ast::Literal::String>(r->first.get<Kind::Literal>().value)._0, "5");
  EXPECT_TRUE(split_interval_text("5 days later").has_value());
  EXPECT_FALSE(split_interval_text("5").has_value());
  EXPECT_FALSE(split_interval_text("5 apples").has_value());
  EXPECT_FALSE(split_interval_text("5\u00A0days").has_value());
}

}  // namespace
}  // namespace tarnwick
