// Builder chains: every version keeps its tree whatever is built after it,
// and a failed edit loses none.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "builder/chain.h"
#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "support/support.h"

namespace tarnwick {
namespace {

// A chain is started from a shared tree, extended by small edits, and any of its versions is then
// rendered as SQL. where and when each make an edit of one step; BuilderChain::start applies the
// first edit and extend adds later ones. Version 0 is the starting tree, and version n is the tree
// after n edits. sql_of takes a version out of the chain, which also affects whether the chain
// still holds its tip.
const Dialect& generic() {
  static const Dialect d = dialect_for_type(DialectType::Generic);
  return d;
}

BuilderEdit where(std::string condition) {
  BuilderEdit edit;
  BuilderInputs inputs;
  inputs.push_back(BuilderInput::Sql{std::move(condition)});
  edit.plan.steps.push_back(BuilderStep{BuilderStep::Where{std::move(inputs), true}});
  edit.fill = &fill_plan_base;
  return edit;
}

// The select trees in these tests reject this step, which makes it the edit that fails.
BuilderEdit when(std::string condition, std::string result) {
  BuilderEdit edit;
  edit.plan.steps.push_back(BuilderStep{
      BuilderStep::When{BuilderInput::Sql{std::move(condition)}, BuilderInput::Sql{std::move(result)}}});
  edit.fill = &fill_plan_base;
  return edit;
}

// Failures to take the version or to generate its text both come back as text, so they appear in
// the comparison.
std::string sql_of(BuilderChain& chain, std::size_t version) {
  Result<Expression> tree = chain.take(version);
  if (!tree.ok()) return "error: " + tree.error().to_string();
  Result<std::string> text = generate_sql(generic(), *tree);
  return text.ok() ? *text : "error: " + text.error().to_string();
}

TEST(BuilderChain, EveryVersionKeepsItsTree) {
  // The test keeps its own pointer to the starting tree so that it can compare the tree after the
  // chain has been used.
  auto start = std::make_shared<const Expression>(test_support::parse_ok("SELECT a FROM t"));
  Result<std::shared_ptr<BuilderChain>> started = BuilderChain::start(start, generic(), where("x = 1"));
  ASSERT_TRUE(started.ok());
  BuilderChain& chain = **started;
  // start has already made version 1 with "x = 1", so the loop counts from 2 and the newest
  // version ends up as 4.
  for (int i = 2; i <= 4; ++i) {
    ASSERT_TRUE(chain.at_tip(chain.newest()));
    ASSERT_TRUE(chain.extend(generic(), where("x = " + std::to_string(i))).ok());
  }
  EXPECT_EQ(chain.newest(), 4u);
  EXPECT_EQ(chain.tip_kind(), Kind::Select);
  // The tip is taken once; after that its version is built again too.
  EXPECT_EQ(sql_of(chain, 4), "SELECT a FROM t WHERE x = 1 AND x = 2 AND x = 3 AND x = 4");
  // The take inside sql_of used up the tip, yet the same version must still give the same SQL when
  // asked for again.
  EXPECT_FALSE(chain.at_tip(4));
  EXPECT_EQ(sql_of(chain, 4), "SELECT a FROM t WHERE x = 1 AND x = 2 AND x = 3 AND x = 4");
  EXPECT_EQ(sql_of(chain, 2), "SELECT a FROM t WHERE x = 1 AND x = 2");
  EXPECT_EQ(sql_of(chain, 0), "SELECT a FROM t");
  // The starting tree is never changed.
  EXPECT_EQ(test_support::tree_text(*start),
            test_support::tree_text(test_support::parse_ok("SELECT a FROM t")));
}

TEST(BuilderChain, AFailedEditLeavesTheVersionsAsTheyWere) {
  auto start = std::make_shared<const Expression>(test_support::parse_ok("SELECT a FROM t"));
  Result<std::shared_ptr<BuilderChain>> started = BuilderChain::start(start, generic(), where("x = 1"));
  ASSERT_TRUE(started.ok());
  BuilderChain& chain = **started;
  const Status failed = chain.extend(generic(), when("b", "c"));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "when is not supported for select");
  // The failed edit uses up no version number: the newest is still 1, and it still renders with
  // its one condition.
  EXPECT_EQ(chain.newest(), 1u);
  EXPECT_EQ(sql_of(chain, 1), "SELECT a FROM t WHERE x = 1");
  // A chain whose first edit fails is not made.
  EXPECT_FALSE(BuilderChain::start(start, generic(), when("b", "c")).ok());
  EXPECT_EQ(test_support::tree_text(*start),
            test_support::tree_text(test_support::parse_ok("SELECT a FROM t")));
}

}  // namespace
}  // namespace tarnwick
