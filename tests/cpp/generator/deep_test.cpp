// Deep trees generate through the stack layer instead of overflowing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Generates trees thousands of levels deep and checks the start, the end or the length of the
// text, as a full expected string would be unwieldy. Loops reach the depth by wrapping the tree so
// far in one more node, and generate_unlimited then lifts the complexity guard that would refuse
// such trees. The last test turns to pretty output and measures how indentation and text size grow
// with the nesting.
constexpr int kOperators = 100000;

// Calls the generator with the complexity limits switched off. The Result is handed back unopened,
// so a caller has to check ok() before it reads the text.
Result<std::string> generate_unlimited(const Expression& e, D target = D::Generic) {
  return generate_sql_with_guard(dialect_for_type(target), e, ComplexityGuardOptions::unlimited());
}

TEST(GeneratorDeepTrees, LeftNestedOperators) {
  Expression e = col("x");
  // The tree is moved into its own replacement as the left operand, which avoids copying a growing
  // tree in each round.
  for (int i = 0; i < kOperators; ++i) e = bin<Kind::Sub>(std::move(e), num("1"));
  auto r = generate_unlimited(e);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  // The x is one character and each round adds the four of " - 1", so 100000 rounds give 400001. A
  // single pair of parentheses would break the count.
  EXPECT_EQ(r->size(), 1 + 4 * static_cast<std::size_t>(kOperators));
  EXPECT_TRUE(r->starts_with("x - 1 - 1"));
}

TEST(GeneratorDeepTrees, RightNestedOperatorsKeepTheirParentheses) {
  Expression e = col("x");
  // Now the old tree is the right operand, where grouping matters: 1 - (1 - x) is not 1 - 1 - x.
  for (int i = 0; i < kOperators; ++i) e = bin<Kind::Sub>(num("1"), std::move(e));
  auto r = generate_unlimited(e);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_TRUE(r->starts_with("1 - (1 - (1 - ("));
  // The outermost subtraction needs no parentheses, so 100000 operators close with 99999 of them.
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
  // Each round makes the type so far the element of a new array, so Int ends up innermost, under
  // 10000 arrays.
  for (int i = 0; i < 10000; ++i) {
    T::Array a;
    a.element_type = std::move(type);
    type = T(std::move(a));
  }
  // The type is passed without a move because the PostgreSQL cast below uses it again.
  auto r = generate_unlimited(cast(col("x"), type));
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_TRUE(r->starts_with("CAST(x AS ARRAY<ARRAY<"));
  EXPECT_TRUE(r->ends_with("INT" + std::string(10000, '>') + ")"));
  auto ch = generate_unlimited(cast(col("x"), type), D::PostgreSQL);
  ASSERT_TRUE(ch.ok());
  EXPECT_TRUE(ch->ends_with("[][])"));
}

// Pretty output indents one unit more per level up to kMaxIndentLevels and
// no further, so the text of deep nesting stays linear in its depth while
// shallower text keeps its indentation.
TEST(GeneratorDeepTrees, PrettyIndentationStopsGrowingAtItsDepth) {
  auto pretty_nested = [](int depth) {
    std::string sql = "SELECT 1";
    for (int i = 0; i < depth; ++i) sql = "SELECT * FROM (" + sql + ")";
    auto tree = parse_sql(sql, D::Generic, ComplexityGuardOptions::unlimited());
    EXPECT_TRUE(tree.ok()) << tree.error().to_string();
    TranspileOptions options;
    options.pretty = true;
    options.limits = ComplexityGuardOptions::unlimited();
    auto text = generate_sql_with_options(dialect_for_type(D::Generic), tree->front(), D::Generic, options);
    // EXPECT is used since a fatal ASSERT returns without a value, which does not compile in a
    // lambda that returns a string. A failed generation gives empty text.
    EXPECT_TRUE(text.ok()) << text.error().to_string();
    return text.ok() ? *text : std::string();
  };
  // Finds the longest run of leading blanks over the lines of a text: "a\n    b" gives 0 for the
  // first line, 4 for the second, so 4. An empty line counts as 0, as its newline is the first
  // character that is not a blank.
  auto deepest_indent = [](const std::string& text) {
    std::size_t deepest = 0;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t blanks = text.find_first_not_of(' ', at);
      if (blanks == std::string::npos) break;
      deepest = std::max(deepest, blanks - at);
      const std::size_t end = text.find('\n', at);
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return deepest;
  };
  const std::size_t cap = 2 * kMaxIndentLevels;  // the generic indent unit is two spaces
  const std::size_t step = deepest_indent(pretty_nested(2)) - deepest_indent(pretty_nested(1));
  // With a step of zero the expected indentation below would be flat, and the loop would no longer
  // show any growth.
  ASSERT_GT(step, 0u);
  for (int depth = 1; depth <= 40; ++depth) {
    const std::size_t indent = deepest_indent(pretty_nested(depth));
    const std::size_t growing = deepest_indent(pretty_nested(1)) + step * static_cast<std::size_t>(depth - 1);
    EXPECT_EQ(indent, std::min(growing, cap)) << depth;
  }
  // Twice the depth, about twice the text.
  const std::size_t size_1000 = pretty_nested(1000).size();
  const std::size_t size_2000 = pretty_nested(2000).size();
  // Multiplying before dividing keeps the factor of 2.1 in whole numbers. If the indentation grew
  // without a limit, the text would grow with the square of the depth, and doubling the depth
  // would come close to four times the size.
  EXPECT_LT(size_2000, size_1000 * 21 / 10);
}

}  // namespace
}  // namespace tarnwick::gen_test
