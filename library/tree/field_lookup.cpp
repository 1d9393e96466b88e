/*
 * Picks the kind's entry in the operations table and lets it search the payload; a node without
 * payload gives nullptr.
 */
#include "tree/field_lookup.h"

#include <cstddef>

#include "expressions/record_ops.h"

namespace tarnwick::field_lookup {

void* find_field(Expression& node, std::string_view name, const void* tag) {
  if (!node.payload()) return nullptr;
  return detail::kKindOps[static_cast<std::size_t>(node.kind())]->find_field(node.payload(), name, tag);
}

}  // namespace tarnwick::field_lookup
