// The pre-order walk shared by the read-only checks of transpiling: an
// explicit work stack of node references; each step takes the last one,
// shows the node to the visitor, then appends its children so that they
// are taken in child-slot order. The visitor returns false to end the walk.
#pragma once

#include <algorithm>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "transforms/engine_fields.h"

namespace tarnwick {

template <class Visit>
void walk_preorder(const Expression& root, Visit&& visit) {
  std::vector<const Expression*> stack{&root};
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    if (!visit(*node)) return;
    const std::size_t before = stack.size();
    collect_children(*node, stack);
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(before), stack.end());
  }
}

// A node's field by its catalogue name, when it has one of type T (a
// present optional field gives its value); nullptr otherwise. The checks
// only read through it.
template <class T>
const T* field_of(const Expression& node, std::string_view name) {
  return engine_detail::field<T>(const_cast<Expression&>(node), name);
}

// The record of a Cast, TryCast or SafeCast node (one record shape);
// nullptr for other kinds.
inline const auto* cast_record(const Expression& node) {
  if (const auto* c = node.get_if<Kind::Cast>()) return c;
  if (const auto* c = node.get_if<Kind::TryCast>()) return c;
  return node.get_if<Kind::SafeCast>();
}

}  // namespace tarnwick
