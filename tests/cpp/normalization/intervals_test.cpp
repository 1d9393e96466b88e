// Exact decimals and the PostgreSQL interval reader, called directly: the
// decimal texts at their 128-bit edges, rounding half away from zero, and
// interval texts in every input form with the field ranges that cut them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "normalization/decimal.h"
#include "normalization/intervals.h"

namespace tarnwick {
namespace {

// Digits come off the low end and go in at the front. The value is not negated first: the
// remainder of a negative number is zero or negative in C++, so each digit is flipped alone and
// even the lowest 128-bit value prints. For -15 the remainders are -5 and -1, which give "15" and
// then "-15".
std::string show(Int128 v) {
  // The loop below runs no turn for zero and would leave an empty text.
  if (v == 0) return "0";
  const bool negative = v < 0;
  std::string digits;
  while (v != 0) {
    const int d = static_cast<int>(v % 10);
    digits.insert(digits.begin(), static_cast<char>('0' + (d < 0 ? -d : d)));
    v /= 10;
  }
  return negative ? "-" + digits : digits;
}

// Puts the unscaled number and the scale in one text, so that a wrong scale fails even where the
// value is equal: 1.5 is "(15, 1)", never "(150, 2)". A text that is refused gives "none".
std::string decimal(std::string_view text) {
  auto d = parse_postgres_interval_text(text);
  return d ? "(" + show(d->unscaled) + ", " + std::to_string(d->scale) + ")" : "none";
}

// The exponent moves the scale first and adds zeros only once the scale is used up: 1.25e1 stays
// (125, 1), 1.5E1 becomes (15, 0) and 1e3 becomes (1000, 0). Exponents past 38 either way are
// refused, even for a zero as in 0e39, and so is 2^127, one more than a signed 128-bit number
// holds.
TEST(ExactDecimals, ReadsDecimalTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {" 1.5 ", "(15, 1)"},
      {"+2", "(2, 0)"},
      {"-0.25", "(-25, 2)"},
      {"5.", "(5, 0)"},
      {".5", "(5, 1)"},
      {"007", "(7, 0)"},
      {"1e3", "(1000, 0)"},
      {"1.5E1", "(15, 0)"},
      {"1.25e1", "(125, 1)"},
      {"1e-2", "(1, 2)"},
      {"2.5e-3", "(25, 4)"},
      {"1e-38", "(1, 38)"},
      {"", "none"},
      {".", "none"},
      {"+", "none"},
      {"-", "none"},
      {"1.2.3", "none"},
      {"1,5", "none"},
      {"1 000", "none"},
      {"abc", "none"},
      {"\xEF\xBC\x91", "none"},
      {"1e", "none"},
      {"1e+", "none"},
      {"e5", "none"},
      {"1e2e3", "none"},
      {"1e2.5", "none"},
      {"1e99999999999", "none"},
      {"1e39", "none"},
      {"0e39", "none"},
      {"1e-39", "none"},
      {"170141183460469231731687303715884105728", "none"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decimal(text), expected) << text;
  // No integer literal is wide enough for 10^38, so the expected text is built from the power
  // itself.
  EXPECT_EQ(decimal("1e38"), "(" + show(*checked_power_of_ten(38)) + ", 0)");
  EXPECT_EQ(checked_power_of_ten(39), std::nullopt);
}

TEST(ExactDecimals, ScalesWithRoundingHalfAwayFromZero) {
  EXPECT_EQ(scale_by_power_of_ten(15, 1, 12, 1), 18);
  EXPECT_EQ(scale_by_power_of_ten(25, 2, 1, 1), 0);
  EXPECT_EQ(scale_by_power_of_ten(5, 1, 1, 1), 1);
  EXPECT_EQ(scale_by_power_of_ten(-5, 1, 1, 1), -1);
  EXPECT_EQ(scale_by_power_of_ten(-15, 1, 1, 1), -2);
  EXPECT_EQ(scale_by_power_of_ten(15, 0, 1, 10), 2);
  EXPECT_EQ(scale_by_power_of_ten(1, 0, 1, 0), std::nullopt);
  EXPECT_EQ(scale_by_power_of_ten(1, 0, 1, -1), std::nullopt);
  EXPECT_EQ(scale_by_power_of_ten(1, 39, 1, 1), std::nullopt);
  const Int128 max = *checked_power_of_ten(38) * 1;
  // 10^38 fits in a signed 128-bit number, which ends near 1.7 * 10^38, but ten times that does
  // not; the overflow must come back as nullopt, not as a wrapped number.
  EXPECT_EQ(scale_by_power_of_ten(max, 0, 10, 1), std::nullopt);
}

// Time parts are counted in microseconds.
constexpr Int128 kHour = 3600000000;
constexpr Int128 kMinute = 60000000;
constexpr Int128 kSecond = 1000000;

struct Reading {
  const char* text;
  std::optional<IntervalFieldRange> range;
  // When false, the three numbers after it are not compared.
  bool readable;
  Int128 months;
  Int128 days;
  Int128 micros;
};

IntervalFieldRange fields(IntervalField start, IntervalField end,
                          std::optional<std::uint32_t> p = std::nullopt) {
  return IntervalFieldRange{start, end, p};
}

// Months, days and microseconds are checked apart because they do not convert into each other
// exactly. A fraction of a month does spill into days at 30 to the month, so 1.5 months is 1 month
// and 15 days. A leading sign covers the whole group: -1:30 is minus 5400 seconds and -1-2 is
// minus 14 months. M means months before the T of an ISO text and minutes after it. A field range
// drops what lies below its last field, as the 4 seconds in the day-to-minute row.
TEST(PostgresIntervalReader, ReadsEveryInputForm) {
  using F = IntervalField;
  const std::optional<IntervalFieldRange> none;
  const Reading cases[] = {
      {"1 year 2 months", none, true, 14, 0, 0},
      {"1.5 months", none, true, 1, 15, 0},
      {"1.5 hours", none, true, 0, 0, 5400000000},
      {"1500 ns", none, true, 0, 0, 2},
      {"25 hours 1 day", none, true, 0, 2, kHour},
      {"1 day 25 hours", none, true, 0, 1, 25 * kHour},
      {"1 12:30:00", none, true, 0, 1, 12 * kHour + 30 * kMinute},
      {"-1:30", none, true, 0, 0, -5400000000},
      {"12:60", none, false, 0, 0, 0},
      {"10:00:60", none, false, 0, 0, 0},
      {"1.5:00", none, false, 0, 0, 0},
      {"@ 3 days ago", none, true, 0, -3, 0},
      {"3 daysago", none, true, 0, -3, 0},
      {"P1Y2M3DT4H5M6S", none, true, 14, 3, 4 * kHour + 5 * kMinute + 6 * kSecond},
      {"P1M", none, true, 1, 0, 0},
      {"PT1M", none, true, 0, 0, kMinute},
      {"-P1D", none, true, 0, -1, 0},
      {"P", none, false, 0, 0, 0},
      {"P1", none, false, 0, 0, 0},
      {"PT1H2", none, false, 0, 0, 0},
      {"P0001-02-03T04:05:06", none, true, 14, 3, 4 * kHour + 5 * kMinute + 6 * kSecond},
      {"1-2", none, true, 14, 0, 0},
      {"-1-2", none, true, -14, 0, 0},
      {"3", none, true, 0, 0, 3 * kSecond},
      {"3", fields(F::Day, F::Hour), true, 0, 3, 0},
      {"3 4", none, false, 0, 0, 0},
      {"3 bananas", none, false, 0, 0, 0},
      {"1 century", none, true, 1200, 0, 0},
      {"2 weeks", none, true, 0, 14, 0},
      {"1 year 2 months 3 days", fields(F::Year, F::Month), true, 14, 0, 0},
      {"1 day 02:03:04", fields(F::Day, F::Minute), true, 0, 1, 2 * kHour + 3 * kMinute},
      {"1.234567", fields(F::Second, F::Second, 2), true, 0, 0, 1230000},
      {"1.235", fields(F::Second, F::Second, 2), true, 0, 0, 1240000},
      {"-1.235", fields(F::Second, F::Second, 2), true, 0, 0, -1240000},
      {"", none, false, 0, 0, 0},
      {"@", none, false, 0, 0, 0},
      {"99999999999999999999999999999999999999 years", none, false, 0, 0, 0},
  };
  for (const Reading& c : cases) {
    auto v = read_postgres_interval(c.text, c.range);
    // ASSERT ends the test at the first mismatch, so past this line an empty result means that the
    // row expected a refusal.
    ASSERT_EQ(v.has_value(), c.readable) << c.text;
    if (!v) continue;
    EXPECT_EQ(show(v->months), show(c.months)) << c.text;
    EXPECT_EQ(show(v->days), show(c.days)) << c.text;
    EXPECT_EQ(show(v->micros), show(c.micros)) << c.text;
  }
}

// The flags follow where the amounts end up, not which words were written: the half of 1.5 days
// becomes 12 hours, so that text has a time part though it names only days.
TEST(PostgresIntervalReader, RecordsWhichPartsContributed) {
  auto both = read_postgres_interval("1 day 2 hours", std::nullopt);
  ASSERT_TRUE(both);
  EXPECT_TRUE(both->has_date_part && both->has_time_part);
  auto half_day = read_postgres_interval("1.5 days", std::nullopt);
  ASSERT_TRUE(half_day);
  EXPECT_EQ(show(half_day->micros), show(12 * kHour));
  EXPECT_TRUE(half_day->has_time_part);
  auto minutes = read_postgres_interval("90 minutes", std::nullopt);
  ASSERT_TRUE(minutes);
  EXPECT_FALSE(minutes->has_date_part);
}

// Words are trimmed and matched without regard to case. A time text needs two or three fields, and
// a sign is refused inside it. Integer texts take a sign but no exponent.
TEST(PostgresIntervalReader, FieldWordsAndTimeTexts) {
  EXPECT_EQ(parse_interval_field_word(" MM "), IntervalField::Month);
  EXPECT_EQ(parse_interval_field_word("m"), IntervalField::Minute);
  EXPECT_EQ(parse_interval_field_word("Millennia"), IntervalField::Millennium);
  EXPECT_EQ(parse_interval_field_word(""), std::nullopt);
  EXPECT_EQ(parse_interval_field_word("fortnight"), std::nullopt);
  EXPECT_EQ(parse_interval_time_text("1:02:03.5"), kHour + 2 * kMinute + 3500000);
  EXPECT_EQ(parse_interval_time_text("1"), std::nullopt);
  EXPECT_EQ(parse_interval_time_text("1:2:3:4"), std::nullopt);
  EXPECT_EQ(parse_interval_time_text("1:02:-3"), std::nullopt);
  EXPECT_EQ(parse_integer_text("-12"), Int128{-12});
  EXPECT_EQ(parse_integer_text("1e2"), std::nullopt);
  EXPECT_EQ(parse_integer_text("-"), std::nullopt);
}

}  // namespace
}  // namespace tarnwick
