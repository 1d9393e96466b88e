#include "tokens/unit_words.h"

#include <unordered_map>

#include "text.h"

namespace tarnwick {
namespace {

using UnitMap = std::unordered_map<std::string_view, std::uint8_t>;

const UnitMap& unit_words() {
  static const UnitMap map = {
      {"Y", 0},           {"YR", 0},  {"YY", 0},      {"YEAR", 0},     {"YYYY", 0},     {"Q", 1},
      {"QQ", 1},          {"QTR", 1}, {"QUARTER", 1}, {"MM", 2},       {"MON", 2},      {"MONTH", 2},
      {"W", 3},           {"WK", 3},  {"WW", 3},      {"WEEK", 3},     {"D", 4},        {"DD", 4},
      {"DAY", 4},         {"H", 5},   {"HH", 5},      {"HR", 5},       {"HOUR", 5},     {"N", 6},
      {"MI", 6},          {"MIN", 6}, {"MINUTE", 6},  {"S", 7},        {"SS", 7},       {"SEC", 7},
      {"SECOND", 7},      {"MS", 8},  {"MSEC", 8},    {"MSECOND", 8},  {"MILLISEC", 8}, {"MILLISECON", 8},
      {"MILLISECOND", 8}, {"US", 9},  {"MCS", 9},     {"USEC", 9},     {"USECOND", 9},  {"MICROSEC", 9},
      {"MICROSECOND", 9}, {"NS", 10}, {"NSEC", 10},   {"NSECOND", 10}, {"NANOSEC", 10}, {"NANOSECOND", 10},
  };
  return map;
}

const UnitMap& plural_unit_words() {
  static const UnitMap map = {
      {"YRS", 0},       {"YEARS", 0},     {"QTRS", 1},         {"QUARTERS", 1},     {"MONS", 2},
      {"MONTHS", 2},    {"WKS", 3},       {"WEEKS", 3},        {"ISOWEEK", 3},      {"DAYS", 4},
      {"HRS", 5},       {"HOURS", 5},     {"MINS", 6},         {"MINUTES", 6},      {"SECS", 7},
      {"SECONDS", 7},   {"MSECS", 8},     {"MSECONDS", 8},     {"MILLISECS", 8},    {"MILLISECONDS", 8},
      {"USECS", 9},     {"USECONDS", 9},  {"MICROSECS", 9},    {"MICROSECONDS", 9}, {"NSECS", 10},
      {"NSECONDS", 10}, {"NANOSECS", 10}, {"NANOSECONDS", 10},
  };
  return map;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::uint8_t interval_unit_from_word(std::string_view upper_word) {
  const auto& map = unit_words();
  const auto it = map.find(upper_word);
  return it == map.end() ? kNoIntervalUnit : it->second;
}

std::uint8_t interval_unit_from_text(std::string_view text) {
  const std::string_view trimmed = trim_ascii(text);
  // Longer than every unit word: no match possible.
  if (trimmed.empty() || trimmed.size() > 16) return kNoIntervalUnit;
  char buffer[16];
  const std::string_view upper = fold_upper_into(trimmed, buffer);
  const std::uint8_t unit = interval_unit_from_word(upper);
  if (unit != kNoIntervalUnit) return unit;
  const auto& plural = plural_unit_words();
  const auto it = plural.find(upper);
  return it == plural.end() ? kNoIntervalUnit : it->second;
}

// Trims, drops trailing commas, then: a negative integer is always
// accepted; with `any_integer` any non-negative integer (leading `+`
// allowed) is; otherwise only zero and values of at least 10000.
bool check_integer_text(std::string_view text, bool any_integer) {
  std::string_view s = trim_ascii(text);
  while (!s.empty() && s.back() == ',') s.remove_suffix(1);
  if (s.empty()) return false;
  if (s.front() == '-') return all_digits(s.substr(1));
  if (s.front() == '+') s.remove_prefix(1);
  if (!all_digits(s)) return false;
  if (any_integer) return true;
  while (!s.empty() && s.front() == '0') s.remove_prefix(1);
  return s.empty() || s.size() > 4;
}

}  // namespace tarnwick
