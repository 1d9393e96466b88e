// Deep trees generate through the stack layer instead of overflowing.

#include <gtest/gtest.h>

#include <string>

#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

constexpr int kOperators = 100000;

Result<std::string> generate_unlimited(const Expression& e, D target = D::Generic) {
  return generate_sql_with_guard(dialect_for_type(target), e, ComplexityGuardOptions::unlimited());
}

TEST(GeneratorDeepTrees, LeftNestedOperators) {
  Expression e = col("x");
  for (int i = 0; i < kOperators; ++i) e = bin<Kind::Sub>(std::move(e), num("1"));
  auto r = generate_unlimited(e);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_EQ(r->size(), 1 + 4 * static_cast<std::size_t>(kOperators));
  EXPECT_TRUE(r->starts_with("x - 1 - 1"));
}

TEST(GeneratorDeepTrees, RightNestedOperatorsKeepTheirParentheses) {
  Expression e = col("x");
  for (int i = 0; i < kOperators; ++i) e = bin<Kind::Sub>(num("1"), std::move(e));
  auto r = generate_unlimited(e);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_TRUE(r->starts_with("1 - (1 - (1 - ("));
  EXPECT_TRUE(r->ends_with("(1 - x" + std::string(kOperators - 1, ')')));
}

TEST(GeneratorDeepTrees, NestedPrefixAndConcatChains) {
  Expression nots = col("x");
  for (int i = 0; i < kOperators; ++i) nots = unary<Kind::Not>(std::move(nots));
  auto r = generate_unlimited(nots);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->size(), 4 * static_cast<std::size_t>(kOperators) + 1);

  Expression concat = col("x");
  for (int i = 0; i < kOperators; ++i) concat = bin<Kind::Concat>(std::move(concat), col("y"));
  auto call = generate_unlimited(concat, D::MySQL);
  ASSERT_TRUE(call.ok());
  EXPECT_TRUE(call->starts_with("CONCAT(x, y, y"));
  // With the default limits the same tree is refused before anything is written.
  auto refused = generate_sql(dialect_for_type(D::Generic), concat);
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error().message.starts_with("E_GUARD_AST_DEPTH_EXCEEDED")) << refused.error().message;
}

TEST(GeneratorDeepTrees, DeeplyNestedType) {
  T type(T::Int{});
  for (int i = 0; i < 10000; ++i) {
    T::Array a;
    a.element_type = std::move(type);
    type = T(std::move(a));
  }
  auto r = generate_unlimited(cast(col("x"), type));
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_TRUE(r->starts_with("CAST(x AS ARRAY<ARRAY<"));
  EXPECT_TRUE(r->ends_with("INT" + std::string(10000, '>') + ")"));
  auto ch = generate_unlimited(cast(col("x"), type), D::PostgreSQL);
  ASSERT_TRUE(ch.ok());
  EXPECT_TRUE(ch->ends_with("[][])"));
}

}  // namespace
}  // namespace tarnwick::gen_test
