// Interval unit words and small text tests.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarnwick {

// Interval units, numbered as the node catalogue's `IntervalUnit`
// (Year 0 ... Nanosecond 10); kNoIntervalUnit for a word that is no unit.
inline constexpr std::uint8_t kNoIntervalUnit = 255;

// An upper-case word matched exactly: Y, YYYY, QTR, MM, WK, DD, HH, MI, N,
// SS, MS, MCS, NS, ... (no plural forms, no trimming).
std::uint8_t interval_unit_from_word(std::string_view upper_word);

// Any text: trimmed and ASCII upper-cased, then matched against the words
// of `interval_unit_from_word` and the plural forms (DAYS, HRS, ISOWEEK, ...).
std::uint8_t interval_unit_from_text(std::string_view text);

// Integer test used by the generator; see the definition for the rules.
bool check_integer_text(std::string_view text, bool any_integer);

}  // namespace tarnwick
