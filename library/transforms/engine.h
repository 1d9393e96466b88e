// The bottom-up transform engine.
//
// `transform` hands every node it reaches to a node callback after the
// reached nodes below it, and gives back the rewritten tree or the first
// error. Nodes whose children all sit in plain child slots (operators,
// function calls, parentheses, aliases, ...) are opened on an explicit stack
// of slots and their children rewritten where they sit (no child is moved
// out and back, no list is allocated per node), so deep chains cost heap
// entries, not native stack frames: every kind of the catalogue that has no
// per-kind row goes that way. The kinds with a row go through the per-kind
// recursion (`transform_node`), whose rows say how and in which order the
// fields they name are visited, the fields no step names following in field
// order; a row without steps hands its node to the callback with the
// subtree untouched.
//
// `transform` consumes its input. `transform_in_place` rewrites a tree where
// it stands and, on failure, leaves it as the run left it, without copying
// anything beforehand: the nodes rewritten before the failure stay
// rewritten, the node whose callback failed is what the callback handed
// back (`NodeCallback::hand_back`), and the nodes not reached are untouched.
// The lenient steps of the per-kind recursion keep such a child and go on.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "transforms/refusal.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The node callback of one run. One object serves every invocation of the
// run (nested runs made by the per-kind recursion and the typed slot
// transforms included), so it may keep state between calls.
class NodeCallback {
 public:
  virtual Result<Expression> operator()(Expression node) = 0;

  // The engine's call of the callback, in place: on success the result
  // replaces `node`; on failure `node` is what the callback handed back, or,
  // when it handed nothing back, gone (Null), and `lost_part` is set. A node
  // of a kind the callback does not look at (`look_only_at`) is left where
  // it is without a call.
  Status apply(Expression& node) {
    if (!looks_at(node.kind())) return {};
    return call(node);
  }

  // Whether the callback may change a node of `kind`; one it does not look
  // at need not even be made (a record wrapped as a node, a copy).
  bool looks_at(Kind kind) const { return !kinds_ || kinds_->has(kind); }

  // Some steps of the engine are lenient: a child whose rewrite fails is
  // kept as the failed run left it and the run goes on. An `Unsupported`
  // error dropped that way would let untranslated SQL pass for a success, so
  // those steps record it here; the caller reads the list after the run and
  // reports it like any other unsupported construct.
  std::vector<Error> unsupported;

  // Set by the engine when a failure lost part of the tree: a callback that
  // failed without handing its node back, a typed record that came back as
  // a node of another kind, a broken invariant. A lenient step cannot keep
  // such a child: it passes the failure on. Cleared when a run starts (a
  // loss ends every run around it, so no run starts while one is pending).
  bool lost_part = false;

 protected:
  NodeCallback() = default;
  NodeCallback(const NodeCallback&) = default;
  NodeCallback& operator=(const NodeCallback&) = default;
  ~NodeCallback() = default;

  // Tells the engine that the callback hands back every node whose kind is
  // not in `kinds` as it came, so the engine need not call it for one. The
  // set is read where it lies (a callback is made for every walk, and a
  // copy of the set would cost each one): it must outlive the callback.
  void look_only_at(const KindSet& kinds) { kinds_ = &kinds; }
  void look_only_at(KindSet&&) = delete;

  // For a callback that fails: gives `node` back, as it was handed in,
  // together with the error, so that a lenient step keeps it in place
  // (`return hand_back(std::move(node), refuse(...));`).
  Error hand_back(Expression node, Error error) {
    handed_back_ = std::move(node);
    has_handed_back_ = true;
    return error;
  }

 private:
  Status call(Expression& node);

  Expression handed_back_;
  bool has_handed_back_ = false;
  // The kinds looked at, or null for every kind.
  const KindSet* kinds_ = nullptr;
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

// Rewrites `tree` where it stands. On failure the error is returned and
// `tree` is left as the run left it (see the top of this file), or holds
// what remains of it when `callback.lost_part` is set.
Status transform_in_place(Expression& tree, NodeCallback& callback);

// The same with a plain function object (its lenient-step reports are
// dropped with the temporary callback; use the NodeCallback form to read
// them). A function object cannot hand its node back: its failures inside a
// lenient step fail the run.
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

// The per-kind recursion, in place: transforms the children that the kind's
// row visits, each through `transform_in_place`, then applies the callback
// to the rebuilt node. A node of a kind without a row goes to the callback
// unchanged (the engine opens such kinds by their slots before it gets here).
// Called by the engine only.
Status transform_node(Expression& node, NodeCallback& callback);

// Whether the per-kind recursion has a row for `kind`; `kTransformRowKinds`
// is the same by kind index, for the engine's loop. Every other kind is
// opened by its child slots.
bool has_transform_row(Kind kind);
extern const std::array<bool, kKindCount> kTransformRowKinds;

// Whether a record of `kind` can hold child expressions that a walk reaches.
bool kind_holds_children(Kind kind);

// Whether `transform` rewrites the children of a node of `kind` (by its
// child slots or by its row) rather than handing the node over whole.
bool transform_reaches_children(Kind kind);

}  // namespace tarnwick
