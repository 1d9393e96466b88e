// The one reader of an interval's text of fields ('1:30', '-2 3',
// '1 2:03:04.5'): a sign, then whole numbers each ended by a separator.
// The rewrites that write such a text in another form (as its parts with
// their units, as the text of a wider span) share it, so they agree on what
// the text holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "text.h"

namespace tarnwick {

// The fields of an interval's text, views into it, and whether a '-' stood
// before them (the sign applies to every field).
struct IntervalTextFields {
  bool negative = false;
  std::vector<std::string_view> fields;
};

// Splits `text`: leading spaces, an optional '+' or '-', then fields of one
// or more ASCII digits, each followed by one character of `separators` (the
// last may stand alone, or be left out). The field at position
// `fraction_field` may carry a '.' and more digits (the seconds); npos for
// none. Nothing for a text of another shape: an empty field, another
// character between fields.
inline std::optional<IntervalTextFields> split_interval_text(
    std::string_view text, std::string_view separators, std::size_t fraction_field = std::string_view::npos) {
  IntervalTextFields out;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    out.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  while (!text.empty()) {
    std::size_t n = 0;
    while (n < text.size() && is_ascii_digit(text[n])) ++n;
    if (n > 0 && n < text.size() && text[n] == '.' && out.fields.size() == fraction_field) {
      ++n;
      while (n < text.size() && is_ascii_digit(text[n])) ++n;
    }
    if (n == 0) return std::nullopt;
    out.fields.push_back(text.substr(0, n));
    text.remove_prefix(n);
    if (text.empty()) break;
    if (separators.find(text.front()) == std::string_view::npos) return std::nullopt;
    text.remove_prefix(1);
  }
  return out;
}

}  // namespace tarnwick
