// The shared call forms: one- and two-argument functions, aggregates with
// their modifiers, LEAD / LAG.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

namespace tarnwick::gen_test {
namespace {

TEST(GenericCallForms, VerticaRefusesFiltersItCannotRewrite) {
  auto tree = parse_one_sql("SELECT SUM(DISTINCT x) FILTER (WHERE y > 0) IGNORE NULLS", D::Generic);
  ASSERT_TRUE(tree.ok()) << tree.error().to_string();
  EXPECT_EQ(
      sql_for(*tree, D::Vertica),
      "ERROR: Unsupported: aggregate FILTER without a verified CASE rewrite is not supported in vertica");
}

}  // namespace
}  // namespace tarnwick::gen_test
