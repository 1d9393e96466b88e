// Call names looked up in constant tables: the call's name upper-cased with
// the full Unicode mapping (kept on the stack for the short ASCII names
// calls have) and found by binary search in a table sorted by name, with no
// allocation on the common path.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "expressions/expression.h"
#include "transforms/tsql/node_forms.h"

namespace tarnwick {

using CallName = tsql::UpperName;

// Whether the rows of a table are in strictly increasing name order (the
// tables check it in a static_assert).
template <class Row>
constexpr bool names_sorted(std::span<const Row> rows) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (!(rows[i - 1].name < rows[i].name)) return false;
  }
  return true;
}

// The row of that exact (upper-case) name, or nullptr.
template <class Row>
const Row* find_name_row(std::span<const Row> rows, std::string_view name) {
  auto it = std::lower_bound(rows.begin(), rows.end(), name,
                             [](const Row& row, std::string_view n) { return row.name < n; });
  return it != rows.end() && it->name == name ? &*it : nullptr;
}

// The word a unit argument is written as: the name of an identifier or of a
// column without a table, or the text of a variable-like word; none for any
// other node (a string, a qualified column, an expression).
std::optional<std::string_view> bare_word(const Expression& e);

}  // namespace tarnwick
