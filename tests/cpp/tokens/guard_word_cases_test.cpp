// The guard counts of the tokenizer on the shapes that decide whether a
// parenthesis opens a call, and the word-character test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialects/mod.h"
#include "tokens/tokenizer.h"
#include "tokens/unicode.h"

namespace tarnwick {
namespace {

// The expected sizes follow the deepest nesting, not the number of parentheses: "f(x) + (y)"
// expects one span, because "(y)" only returns to depth 1.
struct GuardCase {
  const char* sql;
  std::size_t paren_spans;
  std::size_t call_spans;
};

TEST(GuardCounts, CallsAreParenthesesAfterANameWhateverTheSpacing) {
  const GuardCase cases[] = {
      {"f(g(x))", 2, 2}, {"(((x)))", 3, 0}, {"f (x)", 1, 1}, {")", 0, 0}, {"f(x) + (y)", 1, 1},
  };
  for (const GuardCase& c : cases) {
    auto r =
        tokenize_source(dialect_for_type(DialectType::Generic), std::make_shared<const std::string>(c.sql));
    // The summary is read through the result below, so a failed case has to end the test here.
    ASSERT_TRUE(r.ok()) << c.sql;
    const auto& s = r->summary;
    EXPECT_EQ(s.paren_depth_spans.size(), c.paren_spans) << c.sql;
    EXPECT_EQ(s.function_depth_spans.size(), c.call_spans) << c.sql;
    // The depths return to zero while the spans remain. For the lone ")" this also shows that a
    // close without an open leaves the depth at zero.
    EXPECT_EQ(s.paren_depth, 0u) << c.sql;
    EXPECT_EQ(s.function_depth, 0u) << c.sql;
    EXPECT_TRUE(s.open_parens.empty()) << c.sql;
  }
}

// Letters and numbers past ASCII count too, such as the superscript two U+00B2, but "_" and "$" do
// not.
TEST(WordCharacters, AreTheUnicodeLettersAndNumbers) {
  for (char32_t c : {U'a', U'Z', U'7', U'\u00E9', U'\u00AA', U'\u00B2'}) {
    EXPECT_TRUE(unicode::is_alphanumeric(c)) << static_cast<unsigned>(c);
  }
  for (char32_t c : {U'_', U'$', U' ', U'\u00A1'}) {
    EXPECT_FALSE(unicode::is_alphanumeric(c)) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace tarnwick
