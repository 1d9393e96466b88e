/*
 * Reads the plain word out of a node that may name a unit.
 */
#include "transforms/postgres/name_table.h"
#include "expressions/nodes/common/this_text_record.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The view points into the node's own text, so it lasts only while that node lives unchanged.
std::optional<std::string_view> bare_word(const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) return std::string_view(id->name);
  if (const auto* c = e.get_if<Kind::Column>(); c && !c->table) return std::string_view(c->name.name);
  if (const auto* v = e.get_if<Kind::Var>()) return std::string_view(v->this_);
  return std::nullopt;
}

}  // namespace tarnwick
