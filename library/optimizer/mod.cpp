/*
 * Builds comparison keys for trees, searches them for aggregates, feeds the size-measuring work
 * list and constructs array and list types. These are independent helpers that share no state.
 */
#include "optimizer/mod.h"

#include <utility>

#include "ast_json/writer.h"
#include "expressions/nodes/data_type.h"
#include "expressions/walk.h"
#include "optimizer/strip_spans.h"
#include "tree/aggregate_kinds.h"
#include "tree/iter.h"

namespace tarnwick {

std::string expression_key_text(const Expression& expression) {
  Result<ast_json::JsonValue> plain = ast_json::serialize_expression(expression);
  // When the tree cannot be serialized, the key is the name of the root's kind alone.
  if (!plain.ok()) return std::string(expression.kind_name());
  strip_span_members(*plain);
  return plain->dump();
}

bool contains_aggregate(const Expression& expression) {
  DfsIter walk(expression);
  while (const Expression* node = walk.next()) {
    if (is_aggregate_kind(*node)) return true;
  }
  return false;
}

void push_child_with_depth(const Expression& node, std::size_t depth, std::vector<MeasureItem>& work) {
  std::vector<const Expression*> children;
  collect_children(node, children);
  // Children are appended in slot order, so a caller that pops from the back meets the last child
  // first.
  for (const Expression* child : children) work.push_back(MeasureItem{child, depth + 1, 0});
}

ast::DataType merge_array_type(ast::DataType element, std::optional<std::uint32_t> left,
                               std::optional<std::uint32_t> right) {
  ast::DataType::Array array;
  array.element_type = std::move(element);
  // Sizes 3 and 3 give 3; sizes 3 and 4, or 3 and none, leave the array without a fixed size.
  if (left && right && *left == *right) array.dimension = left;
  return ast::DataType(std::move(array));
}

ast::DataType make_list_type(ast::DataType element) {
  ast::DataType::List list;
  list.element_type = std::move(element);
  return ast::DataType(std::move(list));
}

}  // namespace tarnwick
