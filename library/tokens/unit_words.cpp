#include "tokens/unit_words.h"

#include <optional>

#include "text.h"
#include "tokens/date_part_words.h"

namespace tarnwick {
namespace {

std::uint8_t unit_number(std::optional<std::string_view> part) {
  return part ? interval_unit_number(*part) : kNoIntervalUnit;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::uint8_t interval_unit_from_word(std::string_view upper_word) {
  return unit_number(date_part_of_word(upper_word, DatePartReader::IntervalWord));
}

std::uint8_t interval_unit_from_text(std::string_view text) {
  const std::string_view trimmed = trim_ascii(text);
  // Longer than every unit word: no match possible.
  if (trimmed.empty() || trimmed.size() > 16) return kNoIntervalUnit;
  char buffer[16];
  const std::string_view upper = fold_upper_into(trimmed, buffer);
  const std::uint8_t unit = interval_unit_from_word(upper);
  if (unit != kNoIntervalUnit) return unit;
  return unit_number(date_part_of_word(upper, DatePartReader::IntervalPlural));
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
