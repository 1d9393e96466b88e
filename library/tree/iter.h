// Read-only walks over an expression tree.
//
//  - DfsIter: every node, depth-first pre-order (children in slot order);
//  - BfsIter: every node, level by level;
//  - ScopeWalk: the nodes of one query scope, depth-first pre-order, not
//    entering nested queries, aliased derived tables or CTEs.
// The walks hold references into the tree, which must not change while a
// walk is in use. None of them recurses natively.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

class DfsIter {
 public:
  explicit DfsIter(const Expression& root) : stack_{&root} {}
  // The next node, or nullptr when the walk is over.
  const Expression* next();

 private:
  std::vector<const Expression*> stack_;
};

class BfsIter {
 public:
  explicit BfsIter(const Expression& root) : queue_{&root} {}
  const Expression* next();

 private:
  std::deque<const Expression*> queue_;
};

class ScopeWalk {
 public:
  explicit ScopeWalk(const Expression& root) : queue_{&root} {}
  const Expression* next();

 private:
  std::deque<const Expression*> queue_;
};

// Child operations used by other walks; each handles the direct children of
// `node` in slot order.
// Appends (child, depth + 1) for each child.
void push_children_with_depth(const Expression& node, std::size_t depth,
                              std::vector<std::pair<const Expression*, std::size_t>>& out);
// Appends, for each child, whether its field path has a segment "ctes".
void mark_children_under_ctes(const Expression& node, std::vector<bool>& out);
// Appends a reference to each child at the back of `queue`.
void queue_children(const Expression& node, std::deque<const Expression*>& queue);

}  // namespace tarnwick
