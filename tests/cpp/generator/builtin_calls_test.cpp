// A built-in call of the read dialect that the target's engine does not
// have is reported, not copied across: under raise the transpile fails,
// under warn the call is written after its note. Calls of the target's own
// functions, calls read in the target itself, a user's functions and
// targets without an engine catalogue are written as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dialect_type.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"

namespace tarnwick {
namespace {

using D = DialectType;

TEST(BuiltinFunctionNames, ListsAreSortedAndSearchedWithoutCase) {
  std::size_t listed = 0;
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const auto names = generator_features(static_cast<D>(i)).builtin_function_names;
    if (names.empty()) continue;
    ++listed;
    // The binary search needs byte order.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << dialect_name(static_cast<D>(i));
    EXPECT_TRUE(has_builtin_name(names, names.front()));
    EXPECT_TRUE(has_builtin_name(names, names.back()));
  }
  // The four engines here, the eleven lists of the targets checked from
  // outside and the four dialects that take their parent's list
  // (databricks, presto, athena, fabric).
  EXPECT_EQ(listed, 19u);
  EXPECT_TRUE(has_builtin_name(generator_features(D::Athena).builtin_function_names, "approx_percentile"));
  EXPECT_FALSE(has_builtin_name(generator_features(D::Trino).builtin_function_names, "list_concat"));
  const auto pg = generator_features(D::PostgreSQL).builtin_function_names;
  EXPECT_TRUE(has_builtin_name(pg, "ABS"));
  EXPECT_TRUE(has_builtin_name(pg, "Abs"));
  EXPECT_FALSE(has_builtin_name(pg, "ab"));
  EXPECT_FALSE(has_builtin_name(pg, "absx"));
  EXPECT_FALSE(has_builtin_name(pg, ""));
  EXPECT_FALSE(has_builtin_name(pg, "approx_top_k"));
}

}  // namespace
}  // namespace tarnwick
