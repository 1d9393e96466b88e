/*
 * Picks a FROM source's name by falling through from the explicit alias to the node's own naming,
 * then to a fixed placeholder.
 */
#include "binding/source_name.h"

#include "expressions/nodes.h"

namespace tarnwick {

std::string source_name(const Expression& source, const std::optional<std::string>& alias) {
  if (alias) return *alias;
  if (const auto* table = source.get_if<Kind::Table>()) return table->alias ? table->alias->name : table->name.name;
  if (const auto* sub = source.get_if<Kind::Subquery>(); sub && sub->alias) return sub->alias->name;
  return "_0";
}

}  // namespace tarnwick
