// Name lookups of the Snowflake rewrites: the shared upper-cased name key
// and sorted-table search (transforms/shared/name_lookup.h).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "transforms/shared/name_lookup.h"

namespace tarnwick::snowflake {

using ::tarnwick::UpperKey;

template <class Row, std::size_t N>
const Row* find_row(const std::array<Row, N>& rows, std::string_view key) {
  return find_keyed_row(rows, key);
}

template <class Row, std::size_t N>
constexpr bool keys_sorted(const std::array<Row, N>& rows) {
  return keys_ascending(rows);
}

}  // namespace tarnwick::snowflake
