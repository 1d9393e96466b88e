// The one read-only walk over a tree.
//
// `walk_tree` shows every node to a visitor in pre-order, children in slot
// order (the catalogue's declaration order), on an explicit stack, so a
// tree of any depth costs heap entries, not native stack frames. At each
// node the visitor answers with a `WalkStep`: go on into the node's
// children, skip them, or stop the whole walk. The stack is borrowed from a
// small pool each thread keeps (`PooledList`, which the transform engine
// uses too), so a walk allocates nothing once the pool is warm; a visitor
// may start another walk (the pool hands out one list per walk in
// progress).
//
// The walks hold references into the tree, which must not change while a
// walk is in progress.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/walk.h"
#include "tree/childless_kinds.h"
#include "tree/kind_set.h"

namespace tarnwick {

enum class WalkStep : std::uint8_t { Continue, SkipChildren, Stop };

namespace tree_detail {

// A list borrowed from the thread's pool of lists of T for the lifetime of
// the object, given back empty (and freed when it grew large). Each list in
// use is its own, so a walk may start another walk.
template <class T>
class PooledList {
 public:
  PooledList() {
    Pool& pool = thread_pool();
    if (pool.in_use == pool.lists.size()) {
      pool.lists.push_back(std::make_unique<std::vector<T>>());
      pool.lists.back()->reserve(kReserve);
    }
    list_ = pool.lists[pool.in_use++].get();
  }
  ~PooledList() {
    list_->clear();
    if (list_->capacity() > kKept) {
      std::vector<T>().swap(*list_);
      list_->reserve(kReserve);
    }
    --thread_pool().in_use;
  }
  PooledList(const PooledList&) = delete;
  PooledList& operator=(const PooledList&) = delete;
  std::vector<T>& list() { return *list_; }

 private:
  // Room for a typical statement; a list past kKept entries is freed.
  static constexpr std::size_t kReserve = 64;
  static constexpr std::size_t kKept = 4096;
  struct Pool {
    std::vector<std::unique_ptr<std::vector<T>>> lists;
    std::size_t in_use = 0;
  };
  static Pool& thread_pool() {
    thread_local Pool pool;
    return pool;
  }
  std::vector<T>* list_;
};

using WalkBuffer = PooledList<const Expression*>;

}  // namespace tree_detail

// The walk with its own way of finding a node's children: `collect(node,
// out)` appends them in slot order and returns false to stop the walk (a
// check made while collecting, such as one on the node's data types, found
// something). True when the walk was stopped.
template <class Visit, class Collect>
bool walk_trees_collecting(std::span<const Expression* const> roots, Visit&& visit, Collect&& collect) {
  tree_detail::WalkBuffer buffer;
  std::vector<const Expression*>& stack = buffer.list();
  stack.assign(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    const WalkStep step = visit(*node);
    if (step == WalkStep::Stop) return true;
    if (step == WalkStep::SkipChildren) continue;
    const std::size_t first = stack.size();
    if (!collect(*node, stack)) return true;
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
  }
  return false;
}

// Walks the trees of `roots` one after the other; true when the visitor
// stopped the walk.
template <class Visit>
bool walk_trees(std::span<const Expression* const> roots, Visit&& visit) {
  return walk_trees_collecting(roots, std::forward<Visit>(visit),
                               [](const Expression& node, std::vector<const Expression*>& out) {
                                 // A leaf (a column, a literal ...) has no record to ask.
                                 if (!kChildlessKinds.has(node.kind())) collect_children(node, out);
                                 return true;
                               });
}

template <class Visit>
bool walk_tree(const Expression& root, Visit&& visit) {
  const Expression* roots[] = {&root};
  return walk_trees(std::span<const Expression* const>(roots), std::forward<Visit>(visit));
}

// The same order with each node's depth below the root (the root at 0):
// the visitor takes (node, depth).
template <class Visit>
bool walk_tree_with_depth(const Expression& root, Visit&& visit) {
  std::vector<std::pair<const Expression*, std::size_t>> stack{{&root, 0}};
  tree_detail::WalkBuffer buffer;
  std::vector<const Expression*>& children = buffer.list();
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    const WalkStep step = visit(*node, depth);
    if (step == WalkStep::Stop) return true;
    if (step == WalkStep::SkipChildren) continue;
    children.clear();
    collect_children(*node, children);
    for (std::size_t i = children.size(); i-- > 0;) stack.emplace_back(children[i], depth + 1);
  }
  return false;
}

// Level by level: the root, then its children in slot order, then theirs.
template <class Visit>
bool walk_tree_breadth_first(const Expression& root, Visit&& visit) {
  tree_detail::WalkBuffer buffer;
  std::vector<const Expression*>& queue = buffer.list();
  queue.push_back(&root);
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const Expression* node = queue[i];
    const WalkStep step = visit(*node);
    if (step == WalkStep::Stop) return true;
    if (step == WalkStep::Continue) collect_children(*node, queue);
  }
  return false;
}

}  // namespace tarnwick
