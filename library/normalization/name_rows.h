// Tables of rows keyed by an upper-case name, sorted by it, and searched by a
// call's name in any case without making an upper-cased copy.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "text.h"

namespace tarnwick::norm {

// Orders an upper-case table key against a call's name as if the name were
// upper-cased.
constexpr int compare_folded(std::string_view name, std::string_view key) {
  const std::size_t n = std::min(name.size(), key.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char a = fold_upper(name[i]);
    if (a != key[i]) return static_cast<unsigned char>(a) < static_cast<unsigned char>(key[i]) ? -1 : 1;
  }
  if (name.size() == key.size()) return 0;
  return name.size() < key.size() ? -1 : 1;
}

// Whether the rows are ordered by name; rows of one name keep their order.
template <class Row, std::size_t N>
constexpr bool sorted_by_name(const std::array<Row, N>& rows) {
  return std::is_sorted(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
}

// The rows named `name` (any case), in table order; empty when none is.
template <class Row, std::size_t N>
constexpr std::span<const Row> rows_named(const std::array<Row, N>& rows, std::string_view name) {
  auto first = std::lower_bound(rows.begin(), rows.end(), name, [](const Row& row, std::string_view n) {
    return compare_folded(n, row.name) > 0;
  });
  auto last = first;
  while (last != rows.end() && compare_folded(name, last->name) == 0) ++last;
  return {first, last};
}

}  // namespace tarnwick::norm
