// The bottom-up transform engine.
//
// `transform` hands every node it reaches to a node callback after the
// reached nodes below it, and gives back the rewritten tree or the first
// error. Nodes whose children all sit in plain child slots (operators,
// function calls, parentheses, aliases, ...) are opened on an explicit stack
// of slots and their children rewritten where they sit (no child is moved
// out and back, no list is allocated per node), so deep chains cost heap
// entries, not native stack frames. The other kinds go through the per-kind
// recursion (`transform_node`), whose rows say which of their slots are
// visited; a kind without a row reaches the callback with its subtree
// untouched.
//
// The input tree is consumed in every case: a caller that needs it back
// after a failure copies it first.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The node callback of one run. One object serves every invocation of the
// run (nested runs made by the per-kind recursion and the typed slot
// transforms included), so it may keep state between calls.
class NodeCallback {
 public:
  virtual Result<Expression> operator()(Expression node) = 0;

  // Some steps of the engine are lenient: a child whose rewrite fails keeps
  // its value from before and the run goes on. An `Unsupported` error
  // dropped that way would let untranslated SQL pass for a success, so those
  // steps record it here; the caller reads the list after the run and
  // reports it like any other unsupported construct.
  std::vector<Error> unsupported;

 protected:
  NodeCallback() = default;
  NodeCallback(const NodeCallback&) = default;
  NodeCallback& operator=(const NodeCallback&) = default;
  ~NodeCallback() = default;
};

// A NodeCallback around a function object `Result<Expression>(Expression)`.
template <class F>
class FnCallback final : public NodeCallback {
 public:
  explicit FnCallback(F fn) : fn_(std::move(fn)) {}
  Result<Expression> operator()(Expression node) override { return fn_(std::move(node)); }

 private:
  F fn_;
};

template <class F>
FnCallback<F> make_callback(F fn) {
  return FnCallback<F>(std::move(fn));
}

// Rewrites `root` bottom-up with `callback`. Continues on a fresh stack
// segment when the native stack runs low.
Result<Expression> transform(Expression root, NodeCallback& callback);

// The same with a plain function object (its lenient-step reports are
// dropped with the temporary callback; use the NodeCallback form to read
// them).
template <class F>
requires(!std::is_base_of_v<NodeCallback, std::remove_cvref_t<F>>) Result<Expression> transform(
    Expression root, F&& fn) {
  auto cb = make_callback(std::ref(fn));
  return transform(std::move(root), cb);
}

// The every-node mode: each node is opened by its child slots (whatever its
// kind), its children are rewritten in place, then the callback gets the
// node. No per-kind row is read, nothing is skipped, and no child is moved
// out of its slot. Continues on a fresh stack segment when the native stack
// runs low.
Result<Expression> transform_every_node(Expression root, NodeCallback& callback);

// The kinds under which `transform` shows the callback records that are not
// expressions (a FROM clause, a join, a table reference, an ordering item,
// a table's clause records): a walk that looks for these kinds cannot be
// skipped on the kinds a statement's nodes have.
inline constexpr KindSet kWrappedRecordKinds{Kind::From,    Kind::Join,           Kind::Table,
                                             Kind::Ordered, Kind::HistoricalData, Kind::Changes};

// Whether the engine takes `node` apart by its child slots (true) or hands
// it to the per-kind recursion (false). Constant time.
bool can_transform_by_child_slots(const Expression& node);

// The per-kind recursion: transforms the children that the kind's row
// visits, each through `transform`, then applies the callback to the rebuilt
// node. Kinds without a row go to the callback unchanged. Called by the
// engine only.
Result<Expression> transform_node(Expression node, NodeCallback& callback);

}  // namespace tarnwick
