// Name lookups of the dialect rewrites: a name upper-cased with full Unicode
// rules, held in a small inline buffer when it is ASCII, and looked up in a
// table sorted by its `key` field, so that matching a call or a date part
// allocates nothing in the common case.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "unicode_case.h"

namespace tarnwick {

class UpperKey {
 public:
  explicit UpperKey(std::string_view text) {
    bool ascii = text.size() <= inline_.size();
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
      for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        inline_[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      }
      view_ = std::string_view(inline_.data(), text.size());
    } else {
      owned_ = unicode_upper(text);
      view_ = owned_;
    }
  }
  UpperKey(const UpperKey&) = delete;
  UpperKey& operator=(const UpperKey&) = delete;

  std::string_view view() const { return view_; }

 private:
  std::array<char, 48> inline_{};
  std::string owned_;
  std::string_view view_;
};

// The row of a sorted name table (an array or a span of rows) whose key is
// `key`, or nullptr.
template <class Rows>
auto find_keyed_row(const Rows& rows, std::string_view key) -> decltype(std::data(rows)) {
  const auto* first = std::data(rows);
  const auto* last = first + std::size(rows);
  const auto* it =
      std::lower_bound(first, last, key, [](const auto& row, std::string_view k) { return row.key < k; });
  return it != last && it->key == key ? it : nullptr;
}

// Whether a table's keys are in ascending order (checked at compile time).
template <class Rows>
constexpr bool keys_ascending(const Rows& rows) {
  for (std::size_t i = 1; i < std::size(rows); ++i) {
    if (!(rows[i - 1].key < rows[i].key)) return false;
  }
  return true;
}

}  // namespace tarnwick
