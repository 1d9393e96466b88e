/*
 * Moves the expression out of a window call and walks it with a stack, replacing, in place, each
 * aggregate found among a node's children by a window call that holds it.
 */
#include "tree/windowed_form.h"

#include <utility>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/walk.h"

namespace tarnwick {

Expression window_each_aggregate(Expression window_call) {
  auto& w = window_call.get<Kind::WindowFunction>();
  Expression form = std::move(w.this_);
  // Explicit stack: the written form is shallow, but the operands are the
  // caller's.
  std::vector<Expression*> stack{&form};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* e = stack.back();
    stack.pop_back();
    children.clear();
    collect_children_mut(*e, children);
    for (Expression* child : children) {
      if (!child->is(Kind::AggregateFunction)) {
        stack.push_back(child);
        continue;
      }
      ast::WindowFunction part;
      part.this_ = std::move(*child);
      // Copied, not moved, because a later aggregate of the form needs the same window.
      part.over = w.over;
      *child = Expression::make<Kind::WindowFunction>(std::move(part));
    }
  }
  return form;
}

}  // namespace tarnwick
