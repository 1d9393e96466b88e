// Small shared steps of the optimizer: a canonical text key of a tree, the
// aggregate test, the work-list step of the driver's size measure, and the
// steps that match and merge the columns of set-operation branches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "text.h"

namespace tarnwick {

// The compact plain-data JSON text of a tree with every "span" member
// removed at every depth and keys in ascending order: two trees that differ
// only in source positions get the same text.
std::string expression_key_text(const Expression& expression);

// Whether some node of the tree, nested queries included, is an aggregate
// call; stops at the first.
bool contains_aggregate(const Expression& expression);

// One entry of the driver's measuring work list: a node, its depth and a
// visit state.
struct MeasureItem {
  const Expression* node;
  std::size_t depth;
  std::uint8_t state;
};

// Pushes (child, depth + 1, 0) for every child of `node`, in slot order.
void push_child_with_depth(const Expression& node, std::size_t depth, std::vector<MeasureItem>& work);

// Iterator steps over named column entries (anything with a `name`): the
// next entry from `it` whose name equals `name` (ASCII letters without case,
// or byte for byte), `end` when there is none.
template <class It>
It find_column_ignore_case(It it, It end, std::string_view name) {
  for (; it != end; ++it) {
    if (word_equal(it->name, name)) return it;
  }
  return end;
}
template <class It>
It find_column_exact(It it, It end, std::string_view name) {
  for (; it != end; ++it) {
    if (it->name == name) return it;
  }
  return end;
}

// ARRAY of `element`, with a fixed size only when both branches give the
// same one.
ast::DataType merge_array_type(ast::DataType element, std::optional<std::uint32_t> left,
                               std::optional<std::uint32_t> right);
// LIST of `element`.
ast::DataType make_list_type(ast::DataType element);

}  // namespace tarnwick
