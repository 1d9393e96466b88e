// Folds of expression lists into one left-deep boolean chain, and the
// lookup of a select-list item by its output name.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// (e1 OR e2) OR e3 ...; the elements are moved out of `list`.
std::optional<Expression> fold_or_chain(std::vector<Expression>& list);
// e1 IS NULL OR e2 IS NULL ...; over copies.
std::optional<Expression> any_is_null(const std::vector<Expression>& list);
// LENGTH(e1) = 0 AND LENGTH(e2) = 0 ...; over copies.
std::optional<Expression> all_zero_length(const std::vector<Expression>& list);
// LENGTH(e1) IS NULL OR LENGTH(e2) IS NULL ...; over copies.
std::optional<Expression> any_length_is_null(const std::vector<Expression>& list);

// A position in a select list; `next` is the running 0-based index of the
// next item to look at.
struct SelectItemCursor {
  const std::vector<Expression>* items = nullptr;
  std::size_t next = 0;
};

// The next item at or after the cursor that is named `name` (an alias
// without column aliases, or a column, compared ASCII case-insensitively),
// with its index. The cursor moves past the items looked at, so a second call
// tells whether the name is ambiguous.
std::optional<std::pair<std::size_t, const Expression*>> find_named_select_item(SelectItemCursor& cursor,
                                                                                std::string_view name);

}  // namespace tarnwick
