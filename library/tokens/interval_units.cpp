/*
 * Turns interval text such as "3 days" into an amount and a unit code. The text is cut at white
 * space into its first two words, and the second is looked up in a fixed table whose codes are
 * positions in kIntervalUnitNames. A missing word or an unknown unit gives none, so a caller must
 * test the result before using it.
 */
#include "tokens/interval_units.h"

#include <vector>

#include "text.h"

namespace tarnwick {
namespace {

struct UnitWord {
  std::string_view word;
  std::uint8_t code;
};

// Similar spellings can differ in meaning: m and mi are minutes (6), while mm and mon are months
// (2).
constexpr UnitWord kUnitWords[] = {
    {"year", 0},         {"years", 0}, {"y", 0},       {"yr", 0},       {"yrs", 0},
    {"yy", 0},           {"yyyy", 0},  {"quarter", 1}, {"quarters", 1}, {"q", 1},
    {"qtr", 1},          {"qtrs", 1},  {"month", 2},   {"months", 2},   {"mon", 2},
    {"mons", 2},         {"mm", 2},    {"week", 3},    {"weeks", 3},    {"w", 3},
    {"wk", 3},           {"wks", 3},   {"day", 4},     {"days", 4},     {"d", 4},
    {"dd", 4},           {"hour", 5},  {"hours", 5},   {"h", 5},        {"hr", 5},
    {"hrs", 5},          {"hh", 5},    {"minute", 6},  {"minutes", 6},  {"min", 6},
    {"mins", 6},         {"mi", 6},    {"m", 6},       {"second", 7},   {"seconds", 7},
    {"sec", 7},          {"secs", 7},  {"s", 7},       {"ss", 7},       {"millisecond", 8},
    {"milliseconds", 8}, {"ms", 8},    {"msec", 8},    {"msecs", 8},    {"microsecond", 9},
    {"microseconds", 9}, {"us", 9},    {"usec", 9},    {"usecs", 9},    {"nanosecond", 10},
    {"nanoseconds", 10}, {"ns", 10},   {"nsec", 10},   {"nsecs", 10},
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::uint8_t> interval_unit_code(std::string_view word) {
  for (const UnitWord& entry : kUnitWords) {
    if (word_equal(word, entry.word)) return entry.code;
  }
  return std::nullopt;
}

std::optional<IntervalText> parse_interval_text(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size() && words.size() < 2) {
    while (i < text.size() && is_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_space(text[i])) ++i;
    // Trailing white space leaves nothing after start; without this test "3 " would yield an empty
    // second word.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  if (words.size() < 2) return std::nullopt;
  const std::optional<std::uint8_t> unit = interval_unit_code(words[1]);
  if (!unit) return std::nullopt;
  // The amount stays text and is not parsed as a number: "x days" gives x with code 4.
  return IntervalText{std::string(words[0]), *unit};
}

}  // namespace tarnwick
