/*
 * Passes a statement through the transform engine with a callback that resets `only` on `Table`
 * nodes and hands every other node back as it came.
 */
#include "transforms/engine_table_only.h"

#include <utility>

#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/table_refs.h"
#include "transforms/engine.h"

namespace tarnwick {

Expression clear_table_only_callback(Expression node) {
  if (auto* table = node.get_if<Kind::Table>()) table->only = false;
  return node;
}

Result<Expression> clear_table_only(Expression statement) {
  return transform(std::move(statement), [](Expression node) -> Result<Expression> {
    return clear_table_only_callback(std::move(node));
  });
}

}  // namespace tarnwick
