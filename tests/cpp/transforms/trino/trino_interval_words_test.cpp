// An interval text of exactly two words split into its value and unit.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/common/interval_unit.h"
#include "transforms/presto/interval_words.h"

namespace tarnwick {
namespace {

using Unit = ast::IntervalUnit;

// Checks the helper that splits an interval text into a value text and a unit. It splits only when
// there are exactly two words and the second is an accepted unit, in either letter case, singular
// or plural; otherwise it returns no value.
TEST(TrinoIntervalWords, SplitsTwoWordsAtUnicodeSpace) {
  struct Case {
    const char* text;
    const char* value;  // null: no split
    Unit unit;
  };
  // Weeks, quarters and nanoseconds are not split even though they have two words. In rows with a
  // null value the unit is only a filler and is not compared.
  const Case cases[] = {
      {"1 day", "1", Unit::Day},
      {"  -3   Hours ", "-3", Unit::Hour},
      {"1.5 seconds", "1.5", Unit::Second},
      {"2\xE3\x80\x80MONTHS", "2", Unit::Month},  // U+3000 between the words
      {"7\tmicrosecond", "7", Unit::Microsecond},
      {"1", nullptr, Unit::Day},
      {"1 day 2 hours", nullptr, Unit::Day},
      {"", nullptr, Unit::Day},
      {"1 dayz", nullptr, Unit::Day},
      {"2 weeks", nullptr, Unit::Day},
      {"1 quarter", nullptr, Unit::Day},
      {"1 nanosecond", nullptr, Unit::Day},
  };
  for (const Case& c : cases) {
    auto got = split_two_word_interval(c.text);
    ASSERT_EQ(got.has_value(), c.value != nullptr) << c.text;
    // Rows without a split end here, because the lines below dereference the result.
    if (!got) continue;
    EXPECT_EQ(got->first, c.value) << c.text;
    const auto* simple = std::get_if<ast::IntervalUnitSpec::Simple>(&got->second.value);
    ASSERT_NE(simple, nullptr) << c.text;
    EXPECT_EQ(simple->unit, c.unit) << c.text;
    // The plural flag stays off even for a plural word such as MONTHS.
    EXPECT_FALSE(simple->use_plural) << c.text;
  }
}

}  // namespace
}  // namespace tarnwick
