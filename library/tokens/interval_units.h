// Interval unit words: the unit names with their usual abbreviations and
// plurals, and the "<amount> <unit>" text of an interval literal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// Unit codes: 0 YEAR, 1 QUARTER, 2 MONTH, 3 WEEK, 4 DAY, 5 HOUR, 6 MINUTE,
// 7 SECOND, 8 MILLISECOND, 9 MICROSECOND, 10 NANOSECOND.
inline constexpr std::string_view kIntervalUnitNames[] = {"YEAR",        "QUARTER",     "MONTH",     "WEEK",
                                                          "DAY",         "HOUR",        "MINUTE",    "SECOND",
                                                          "MILLISECOND", "MICROSECOND", "NANOSECOND"};
inline constexpr std::uint8_t kDayUnit = 4;

// The code of a unit word in any ASCII case; none for other words.
std::optional<std::uint8_t> interval_unit_code(std::string_view word);

// "3 days" (further words ignored): the amount word and the unit's code;
// none when there are fewer than two words or the second is no unit.
struct IntervalText {
  std::string amount;
  std::uint8_t unit = kDayUnit;
};
std::optional<IntervalText> parse_interval_text(std::string_view text);

}  // namespace tarnwick
