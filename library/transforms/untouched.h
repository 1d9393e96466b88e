// How a rewrite row says that it left its node as it came.
//
// The driver keeps what it knows of a statement tree (its size, depth and
// kinds) across a row only when the row changed nothing; otherwise the tree
// is measured again before a row that needs those facts. A row cannot say so
// through its result (a node, or an error), so a row's function that finds
// nothing to do hands its node back through `untouched`:
//
//   if (!node.is(Kind::Select)) return untouched(std::move(node));
//
// The mark names the record handed back, and the driver takes it only when
// the row hands back the very record it was given, so a stale mark of
// another node never counts. Use it only on a path that has edited nothing
// of the node or below it, and only in the function a row names (a helper
// that marks its node and whose caller then edits that node would pass an
// edited node for an untouched one). A row that never marks is taken as
// having changed its node, as before. A test of the registry checks every
// mark over the corpus against a copy of the node taken before the call.
#pragma once

#include <utility>

#include "expressions/expression.h"

namespace tarnwick {

namespace untouched_detail {
struct Mark {
  bool set = false;
  Kind kind = Kind::Null;
  const void* payload = nullptr;
};
inline thread_local Mark mark;
}  // namespace untouched_detail

// Hands `node` back marked as untouched by the row that was handed it.
inline Expression untouched(Expression node) {
  untouched_detail::mark = {true, node.kind(), node.payload()};
  return node;
}

// Hands `node` back with no mark: for a row that walks its own nodes, whose
// callback may have marked the root untouched after it changed a node below.
inline Expression touched(Expression node) {
  untouched_detail::mark.set = false;
  return node;
}

// What the driver reads around one call of a row: made just before the call
// from the node handed in, asked after it with the node handed back.
class UntouchedWatch {
 public:
  explicit UntouchedWatch(const Expression& given) : kind_(given.kind()), payload_(given.payload()) {
    untouched_detail::mark.set = false;
  }
  bool was_untouched(const Expression& back) const {
    const untouched_detail::Mark& m = untouched_detail::mark;
    return m.set && m.kind == kind_ && m.payload == payload_ && back.kind() == kind_ &&
           back.payload() == payload_;
  }

 private:
  Kind kind_;
  const void* payload_;
};

}  // namespace tarnwick
