/*
 * Pins the rendered text and the value behaviour of Error and Result. The first tests build errors
 * through the factory functions and compare their text, their equality and the stored message. The
 * later ones send errors through small helper functions by way of TW_TRY and TW_CHECK, then copy,
 * move and reassign results that hold a value or an error. The size asserts run at compile time,
 * so a change of layout stops the build instead of failing a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "error.h"

namespace tarnwick {
namespace {

TEST(ErrorText, FixedTemplates) {
  EXPECT_EQ(Error::parse("Unexpected end of input", 1, 8).to_string(),
            "Parse error at line 1, column 8: Unexpected end of input");
  EXPECT_EQ(Error::tokenize("Unterminated string", 2, 3).to_string(),
            "Tokenization error at line 2, column 3: Unterminated string");
  EXPECT_EQ(Error::syntax("x", 1, 1).to_string(), "Syntax error at line 1, column 1: x");
  EXPECT_EQ(Error::generate("boom").to_string(), "Generation error: boom");
  EXPECT_EQ(Error::invalid_input("unknown dialect: foo").to_string(), "Invalid input: unknown dialect: foo");
  EXPECT_EQ(Error::internal("transform result stack underflow").to_string(),
            "Internal error: transform result stack underflow");
  EXPECT_EQ(Error::unsupported("QUALIFY", "mysql").to_string(),
            "Unsupported: QUALIFY is not supported in mysql");
  // The target is a pair of optionals, a column name and an output ordinal; the one that is set
  // decides between "column 'a'" and "output ordinal 3" in the text.
  EXPECT_EQ(Error::column_resolution({std::string("a"), std::nullopt}, ColumnResolutionReason::NotFound)
                .to_string(),
            "Cannot resolve column 'a': not found");
  EXPECT_EQ(
      Error::column_resolution({std::nullopt, 3}, ColumnResolutionReason::Indeterminate).to_string(),
      "Cannot resolve output ordinal 3: indeterminate because an output wildcard could not be expanded");
  EXPECT_EQ(Error::column_resolution({std::string("b"), std::nullopt}, ColumnResolutionReason::Ambiguous)
                .to_string(),
            "Cannot resolve column 'b': ambiguous");
}

// Equality compares every field, the column target included.
TEST(ErrorEquality, ComparesEveryField) {
  // The last two numbers are the start and end offsets, which to_string does not print. Each entry
  // of the list below changes one thing against this base: kind, message, line or end offset.
  const Error base = Error::tokenize("Unterminated string", 2, 3, 4, 5);
  EXPECT_EQ(base, Error::tokenize("Unterminated string", 2, 3, 4, 5));
  const Error differing[] = {
      Error::parse("Unterminated string", 2, 3, 4, 5),
      Error::tokenize("Unterminated block comment", 2, 3, 4, 5),
      Error::tokenize("Unterminated string", 9, 3, 4, 5),
      Error::tokenize("Unterminated string", 2, 3, 4, 6),
  };
  for (const Error& e : differing) EXPECT_FALSE(base == e) << e.to_string();

  const Error a =
      Error::column_resolution({std::string("a"), std::nullopt}, ColumnResolutionReason::NotFound);
  EXPECT_EQ(a, Error::column_resolution({std::string("a"), std::nullopt}, ColumnResolutionReason::NotFound));
  EXPECT_FALSE(a ==
               Error::column_resolution({std::string("b"), std::nullopt}, ColumnResolutionReason::NotFound));
  // Ordinal 0 is a present value and must not compare equal to an absent ordinal.
  EXPECT_FALSE(a == Error::column_resolution({std::string("a"), 0}, ColumnResolutionReason::NotFound));
  EXPECT_FALSE(a ==
               Error::column_resolution({std::string("a"), std::nullopt}, ColumnResolutionReason::Ambiguous));
  EXPECT_FALSE(Error::unsupported("QUALIFY", "mysql") == Error::unsupported("QUALIFY", "hive"));
}

// Messages that quote input never carry a raw NUL byte.
TEST(ErrorText, NulBytesInMessagesAreEscaped) {
  // Built by count and character, because a string made from the literal "\0" would stop at the
  // NUL and be empty.
  const std::string nul(1, '\0');
  struct Case {
    std::string message;
    std::string expected;
  };
  const Case cases[] = {
      {"got String ('a" + nul + "b')", "got String ('a\\0b')"},
      {nul + nul, "\\0\\0"},
      {"end " + nul, "end \\0"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    // The message field is read directly, not through to_string, so the escaping must already be
    // done when the factory returns. One NUL byte becomes two characters, a backslash and a zero.
    EXPECT_EQ(Error::parse(c.message, 1, 1).message, c.expected);
    EXPECT_EQ(Error::tokenize(c.message, 1, 1).message, c.expected);
    EXPECT_EQ(Error::syntax(c.message, 1, 1).message, c.expected);
    EXPECT_EQ(Error::generate(c.message).message, c.expected);
    EXPECT_EQ(Error::invalid_input(c.message).message, c.expected);
  }
}

// Negative odd numbers are refused too, since -3 % 2 is -1 and so counts as true.
Result<int> half(int x) {
  if (x % 2) return Error::invalid_input("odd");
  return x / 2;
}

Result<int> quarter(int x) {
  // TW_TRY declares h in this scope when half succeeds and returns the error from quarter when it
  // fails, so the second call runs only with a real value.
  TW_TRY(int h, half(x));
  TW_TRY(int q, half(h));
  return q;
}

TEST(ResultType, PropagatesFirstError) {
  ASSERT_TRUE(quarter(8).ok());
  EXPECT_EQ(*quarter(8), 2);
  // 6 halves to 3, and halving 3 fails, so the error comes from the second step; 8 goes through 4
  // to 2.
  auto r = quarter(6);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "odd");
}

// The error is held out of line: a result costs its value plus one pointer.
static_assert(sizeof(Result<void>) == sizeof(void*));
// With 8-byte pointers and a 32-byte string this is 40 bytes, which leaves no room for a separate
// state flag.
static_assert(sizeof(Result<std::string>) == sizeof(std::string) + sizeof(void*));

Status check_even(int x) {
  if (x % 2) return Error::parse("odd", 1, 2, 3, 4);
  return {};
}

// Carries an error from a Status into a Result of another type; x is returned only if the check
// passed.
Result<int> checked(int x) {
  TW_CHECK(check_even(x));
  return x;
}

TEST(ResultType, StatusPropagatesAndKeepsEveryField) {
  EXPECT_TRUE(check_even(2).ok());
  EXPECT_EQ(*checked(4), 4);
  // Line, column, start and end are 1, 2, 3 and 4, all different, so two swapped fields would
  // show.
  auto r = checked(3);
  ASSERT_FALSE(r.ok());
  const Error& e = r.error();
  EXPECT_EQ(e.kind, ErrorKind::Parse);
  EXPECT_EQ(e.to_string(), "Parse error at line 1, column 2: odd");
  EXPECT_EQ(e.start, 3u);
  EXPECT_EQ(e.end, 4u);
}

// Copies own their own error or value; moves hand them on, and a moved-from
// result is still safe to assign to and to destroy.
TEST(ResultType, CopiesAndMovesOfValuesAndErrors) {
  const std::string long_text(100, 'x');  // beyond any in-place string buffer
  Result<std::string> value = long_text;
  Result<std::string> failure = Error::invalid_input(long_text);

  Result<std::string> value_copy = value;
  Result<std::string> failure_copy = failure;
  EXPECT_EQ(*value_copy, long_text);
  EXPECT_EQ(failure_copy.error().message, long_text);
  // Changing the copy's error must leave the source alone; this would fail if both shared one
  // out-of-line error.
  failure_copy.error().message = "changed";
  EXPECT_EQ(failure.error().message, long_text);

  Result<std::string> value_moved = std::move(value);
  Result<std::string> failure_moved = std::move(failure);
  EXPECT_EQ(*value_moved, long_text);
  EXPECT_EQ(failure_moved.error().message, long_text);

  // Assignment across the two states, in both directions.
  value = failure_moved;
  ASSERT_FALSE(value.ok());
  EXPECT_EQ(value.error().message, long_text);
  // The target was moved from while it held an error, and now has to take on a value.
  failure = std::move(value_moved);
  ASSERT_TRUE(failure.ok());
  EXPECT_EQ(*failure, long_text);
  // Here a live error is replaced by a value, the reverse of the first assignment.
  failure_moved = failure;
  EXPECT_EQ(*failure_moved, long_text);

  Status status = Error::internal("x");
  Status status_moved = std::move(status);
  status = std::move(status_moved);
  EXPECT_EQ(status.error().message, "x");
  status = Status{};
  EXPECT_TRUE(status.ok());
}

// Values without a default constructor, and a value taken out of a result.
TEST(ResultType, HoldsMoveOnlyValues) {
  Result<std::unique_ptr<int>> r = std::make_unique<int>(7);
  // The result is cast to an rvalue because a unique_ptr can only be moved out, not copied.
  std::unique_ptr<int> taken = std::move(r).value();
  EXPECT_EQ(*taken, 7);
  // No capacity is reserved, so growing the list relocates earlier results, and these can only be
  // moved. Multiples of 3 hold errors (0, 3, up to 18), the rest hold values.
  std::vector<Result<std::unique_ptr<int>>> list;
  for (int i = 0; i < 20; ++i) {
    if (i % 3) {
      list.emplace_back(std::make_unique<int>(i));
    } else {
      list.emplace_back(Error::internal(std::to_string(i)));
    }
  }
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(list[i].ok(), i % 3 != 0) << i;
    if (list[i].ok()) {
      // The first star opens the result, the second follows the unique_ptr.
      EXPECT_EQ(**list[i], i);
    } else {
      EXPECT_EQ(list[i].error().message, std::to_string(i));
    }
  }
}

}  // namespace
}  // namespace tarnwick
