// The bottom-up transform engine.
//
// `transform` hands every node it reaches to a node callback after the
// reached nodes below it, and gives back the rewritten tree or the first
// error. Nodes whose children all sit in plain child slots (operators,
// function calls, parentheses, aliases, ...) are taken apart on an explicit
// work stack, so deep chains cost heap entries, not native stack frames. The
// other kinds go through the per-kind recursion (`transform_node`), whose
// rows say which of their slots are visited; a kind without a row reaches the
// callback with its subtree untouched.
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

namespace tarnwick {

// The internal error texts of the engine's broken invariants; no input
// reaches them.
inline constexpr const char* kTransformResultUnderflow = "transform result stack underflow";
inline constexpr const char* kTransformRestoreMismatch = "transform child restoration mismatch";
inline constexpr const char* kTransformResultSize = "unexpected transform result stack size";
inline constexpr const char* kTransformChildCount = "validated transform child count";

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

// Whether the engine takes `node` apart by its child slots (true) or hands
// it to the per-kind recursion (false). Constant time.
bool can_transform_by_child_slots(const Expression& node);

// The per-kind recursion: transforms the children that the kind's row
// visits, each through `transform`, then applies the callback to the rebuilt
// node. Kinds without a row go to the callback unchanged. Called by the
// engine only.
Result<Expression> transform_node(Expression node, NodeCallback& callback);

}  // namespace tarnwick
