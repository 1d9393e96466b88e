/*
 * Edits the value in place, taking pointers to unvisited values from a worklist.
 */
#include "optimizer/strip_spans.h"

#include <vector>

namespace tarnwick {

void strip_span_members(ast_json::JsonValue& value) {
  std::vector<ast_json::JsonValue*> pending{&value};
  while (!pending.empty()) {
    ast_json::JsonValue* v = pending.back();
    pending.pop_back();
    if (auto* array = v->as_array_mut()) {
      for (auto& element : *array) pending.push_back(&element);
    } else if (v->is_object()) {
      // Erasing comes before queuing the members, so no pending pointer refers to a removed one.
      v->erase("span");
      for (auto& member : *v->as_object_mut()) pending.push_back(&member.second);
    }
  }
}

}  // namespace tarnwick
