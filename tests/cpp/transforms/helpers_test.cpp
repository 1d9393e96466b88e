// Generated names, ISO date and timestamp texts, token-style date formats,
// the single element of a JSON array.
#include <gtest/gtest.h>

#include <string>

#include "transforms/helpers.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// Exercises small helpers directly on plain values: taking the first element of a JSON array,
// finding an unused name, and telling real ISO dates and timestamps from texts that only resemble
// them. The tests share no state. The date and timestamp loops stream the text into the failure
// message, since the line alone would not tell which one failed.
TEST(TakeFirstJsonElement, MovesTheFirstOut) {
  using ast_json::JsonValue;
  // The only element is itself an array, which must come back whole rather than as its own first
  // element.
  JsonValue::Array one = {JsonValue(JsonValue::Array{JsonValue("a"), JsonValue(std::int64_t{1})})};
  const JsonValue expected(JsonValue::Array{JsonValue("a"), JsonValue(std::int64_t{1})});
  EXPECT_EQ(take_first_json_element(one), expected);
  EXPECT_TRUE(one.empty());
  // Later elements move up.
  JsonValue::Array three = {JsonValue("x"), JsonValue("y"), JsonValue(true)};
  EXPECT_EQ(take_first_json_element(three), JsonValue("x"));
  // An ASSERT, because the indexing below needs two elements.
  ASSERT_EQ(three.size(), 2u);
  EXPECT_EQ(three[0], JsonValue("y"));
  EXPECT_EQ(three[1], JsonValue(true));
  // A broken caller invariant gives a null value, not a crash.
  JsonValue::Array none;
  EXPECT_TRUE(take_first_json_element(none).is_null());
  EXPECT_TRUE(none.empty());
}

TEST(UniqueName, NextFreeSuffix) {
  const std::set<std::string, std::less<>> taken = {"t", "t_2", "T"};
  // Both t and t_2 are taken, so the suffix goes on to 3.
  EXPECT_EQ(unique_name(taken, "t"), "t_3");
  EXPECT_EQ(unique_name(taken, "u"), "u");
  // Names differ by case: T leaves t free.
  EXPECT_EQ(unique_name({{"T"}}, "t"), "t");
}

TEST(IsoDate, RealDaysOnly) {
  for (const char* good : {"2024-02-29", "+999-01-01", "2000-02-29", "2023-12-31"}) {
    EXPECT_TRUE(is_iso_date(good)) << good;
  }
  // 1900 is no leap year, as a century must divide by 400; 2000 does.
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-04-31", "24-01-01", "2024-1-01", "1900-02-29",
                          "2024-00-10", "2024-01-00", "abcd-01-01"}) {
    EXPECT_FALSE(is_iso_date(bad)) << bad;
  }
}

TEST(IsoTimestamp, TimesZonesAndFractions) {
  for (const char* good : {"2024-01-01 10:30", "2024-01-01T10:30:59", "2024-01-01T10:30:59.123+02:00",
                           "2024-01-01 10:30:00-05:00", "2024-01-01T10:30:00Z", "2024-01-01"}) {
    EXPECT_TRUE(is_iso_timestamp(good)) << good;
  }
  for (const char* bad : {"2024-01-01T24:00", "2024-01-01X10:30", "2024-01-01 10:3", "2024-01-01 10:30:6",
                          "2024-01-0", "2024-01-01 10:60"}) {
    EXPECT_FALSE(is_iso_timestamp(bad)) << bad;
  }
}

}  // namespace
}  // namespace tarnwick
