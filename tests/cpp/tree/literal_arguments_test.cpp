// Values read from call arguments: signed number literals, unsigned 32-bit
// numbers and DATE casts.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "expressions/nodes/operators_clauses.h"
#include "support/support.h"
#include "tree/build.h"
#include "tree/date_cast.h"
#include "tree/number_literal.h"

namespace tarnwick {
namespace {

using test_support::expr_text;
using test_support::parse_expr;
using test_support::tree_text;

// Literals and casts are read out of argument trees, with an empty optional wherever the form is
// not accepted. The first table goes through both the node reader and the plain text reader, which
// must agree on each row: 4294967295 is the largest value read, one more gives nothing, and a
// leading plus is accepted where a minus is not.
TEST(NumberLiteralAsU32, ReadsOnlyUnsignedDecimalNumberLiterals) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;
  };
  const Case cases[] = {
      {"10", 10},         {"+7", 7},           {"000", 0}, {"4294967295", 4294967295u},
      {"4294967296", {}}, {"99999999999", {}}, {"-1", {}}, {"1.5", {}},
      {"1e3", {}},        {"+", {}},           {"", {}},   {" 1", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(number_literal_as_u32(make_number_literal(c.text)), c.value) << c.text;
    EXPECT_EQ(unsigned_decimal_u32(c.text), c.value) << c.text;
  }
  // The node's kind decides before its text does: the same digits in a string literal are not a
  // number.
  EXPECT_EQ(number_literal_as_u32(make_string_literal("10")), std::nullopt);
  EXPECT_EQ(number_literal_as_u32(make_column("x")), std::nullopt);
}

// The text form keeps what the integer form cannot: -0 stays "-0" but reads as 0, and 1.50 keeps
// its last zero but has no whole value.
TEST(SignedNumberLiteral, ReadsOneNegationOfANumberLiteral) {
  struct Case {
    const char* input;
    std::optional<std::string> text;  // signed_text(); none where no literal is read
    std::optional<std::int64_t> whole;
  };
  // Whole numbers stop at 18 digits, so the conversion cannot overflow; the 19-digit
  // 1000000000000000000 is refused though it would fit in 64 bits. The space in "- -5" is needed,
  // since two adjacent dashes start an SQL comment.
  const Case cases[] = {
      {"5", "5", 5},
      {"-5", "-5", -5},
      {"-0", "-0", 0},
      {"1.50", "1.50", {}},
      {"-1.5", "-1.5", {}},
      {"1e3", "1e3", {}},
      {"999999999999999999", "999999999999999999", 999999999999999999},
      {"-999999999999999999", "-999999999999999999", -999999999999999999},
      {"1000000000000000000", "1000000000000000000", {}},  // 19 digits
      {"- -5", {}, {}},
      {"-(5)", {}, {}},
      {"(5)", {}, {}},
      {"'5'", {}, {}},
      {"-'5'", {}, {}},
      {"-x", {}, {}},
      {"5 + 1", {}, {}},
  };
  for (const Case& c : cases) {
    Result<Expression> input = parse_expr(c.input);
    ASSERT_TRUE(input.ok()) << c.input;
    const std::optional<SignedNumberLiteral> read = signed_number_literal(*input);
    EXPECT_EQ(read ? std::optional<std::string>(read->signed_text()) : std::nullopt, c.text) << c.input;
    EXPECT_EQ(signed_whole_number(*input), c.whole) << c.input;
  }
}

TEST(CastToDate, DateLiteralsCastsAndOtherExpressions) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // A value that is already a DATE cast is not wrapped again, but a TIMESTAMP cast is, because its
  // type is not DATE.
  const Case cases[] = {
      {"DATE '2024-01-31'", "CAST('2024-01-31' AS DATE)"},
      {"CAST(x AS DATE)", "CAST(x AS DATE)"},
      {"CAST(x AS TIMESTAMP)", "CAST(CAST(x AS TIMESTAMP) AS DATE)"},
      {"'2024-01-31'", "CAST('2024-01-31' AS DATE)"},
      {"a + 1", "CAST(a + 1 AS DATE)"},
  };
  for (const Case& c : cases) {
    Result<Expression> input = parse_expr(c.input);
    ASSERT_TRUE(input.ok()) << c.input;
    const std::string before = tree_text(*input);
    // The expected SQL is turned into tree text as well, so trees are compared and not spelling.
    EXPECT_EQ(tree_text(cast_to_date(*input)), expr_text(c.expected)) << c.input;
    EXPECT_EQ(tree_text(*input), before) << "the input is copied, not changed: " << c.input;
  }
}

}  // namespace
}  // namespace tarnwick
