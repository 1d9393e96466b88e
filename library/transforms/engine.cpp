#include "transforms/engine.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "expressions/nodes.h"
#include "expressions/record_traits.h"
#include "expressions/walk.h"
#include "stack.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

// The pending slots of a run: a slot whose node is still to be opened, or,
// with bit 0 set, one whose children are all rewritten and whose node now
// goes to the callback. Children are rewritten where they sit, so an entry
// stays valid until its node is replaced; the list is borrowed from the
// thread's pool, one per run in progress (the per-kind recursion starts runs
// of its own).
constexpr std::uintptr_t kChildrenDone = 1;
static_assert(alignof(Expression) >= 2, "slot addresses leave bit 0 free");

Expression* slot_of(std::uintptr_t bits) { return reinterpret_cast<Expression*>(bits & ~kChildrenDone); }

// Opens the node in `slot`: marks the entry on top done and appends its
// child slots, first child on top.
void open_slot(std::vector<Expression*>& pending, Expression* slot) {
  pending.back() = reinterpret_cast<Expression*>(reinterpret_cast<std::uintptr_t>(slot) | kChildrenDone);
  const std::size_t first = pending.size();
  collect_children_mut(*slot, pending);
  std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
}

// The kinds whose records cannot hold a child expression (a literal, an
// identifier, a star, a column): a node of these has no child slot to open.
constexpr auto kLeafKinds = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<bool, sizeof...(I)>{
      !detail::holds_expr<typename ast::KindRecord<static_cast<Kind>(I)>::type>()...};
}
(std::make_index_sequence<kKindCount>{});

bool has_no_child_slot(const Expression& node) { return kLeafKinds[static_cast<std::size_t>(node.kind())]; }

template <class SetOp>
bool set_operation_by_slots(const SetOp& op) {
  return !op.with && !op.order_by;
}

// `can_transform_by_child_slots`, inlined into the engine's own loop. Every
// kind of the catalogue without a per-kind row is opened by its child slots
// (whatever its record holds, the generic slot operations reach and restore
// each child in order); a kind with a row takes it.
inline bool by_child_slots(const Expression& node) {
  if (!kTransformRowKinds[static_cast<std::size_t>(node.kind())]) return true;
  // Queries take the slot path only without the clauses that the per-kind
  // rows treat specially (joins, WITH, ORDER BY, named windows, SETTINGS).
  switch (node.kind()) {
    case Kind::Select: {
      const auto& s = node.get<Kind::Select>();
      return s.joins.empty() && !s.with && !s.order_by && !s.windows && !s.settings;
    }
    case Kind::Union:
      return set_operation_by_slots(node.get<Kind::Union>());
    case Kind::Intersect:
      return set_operation_by_slots(node.get<Kind::Intersect>());
    case Kind::Except:
      return set_operation_by_slots(node.get<Kind::Except>());
    case Kind::Subquery:
      return !node.get<Kind::Subquery>().order_by;
    default:
      return false;
  }
}

// Rewrites `tree` where it stands. Every node is rewritten in its own slot,
// so a failure leaves the tree as the run left it: the nodes rewritten
// before stay rewritten, the failed node is what its callback handed back,
// the rest is untouched.
template <bool EveryNode>
Status run_in_place(Expression& tree, NodeCallback& callback) {
  tree_detail::PooledList<Expression*> list;
  std::vector<Expression*>& pending = list.list();
  pending.push_back(&tree);
  while (!pending.empty()) {
    const auto bits = reinterpret_cast<std::uintptr_t>(pending.back());
    Expression* slot = slot_of(bits);
    if (bits & kChildrenDone) {
      pending.pop_back();
      TW_CHECK(callback.apply(*slot));
      continue;
    }
    if constexpr (!EveryNode) {
      if (!by_child_slots(*slot)) {
        pending.pop_back();
        TW_CHECK(transform_node(*slot, callback));
        continue;
      }
    }
    // A node with no child slot goes to the callback without being opened.
    if (has_no_child_slot(*slot)) {
      pending.pop_back();
      TW_CHECK(callback.apply(*slot));
      continue;
    }
    open_slot(pending, slot);
  }
  return {};
}

}  // namespace

Status NodeCallback::call(Expression& node) {
  has_handed_back_ = false;
  Result<Expression> r = (*this)(std::move(node));
  if (r) {
    node = std::move(*r);
    return {};
  }
  if (has_handed_back_) {
    node = std::move(handed_back_);
    has_handed_back_ = false;
  } else {
    lost_part = true;
  }
  return std::move(r).pass_error();
}

Status transform_in_place(Expression& tree, NodeCallback& callback) {
  callback.lost_part = false;
  return stack::grow_stack([&]() -> Status {
    // A root that the per-kind recursion takes, or that has no child slot,
    // needs no list of pending slots (most children that a row visits).
    if (!by_child_slots(tree)) return transform_node(tree, callback);
    if (has_no_child_slot(tree)) return callback.apply(tree);
    return run_in_place<false>(tree, callback);
  });
}

Result<Expression> transform(Expression root, NodeCallback& callback) {
  TW_CHECK(transform_in_place(root, callback));
  return root;
}

Result<Expression> transform_every_node(Expression root, NodeCallback& callback) {
  callback.lost_part = false;
  TW_CHECK(stack::grow_stack([&]() -> Status { return run_in_place<true>(root, callback); }));
  return root;
}

bool can_transform_by_child_slots(const Expression& node) { return by_child_slots(node); }

}  // namespace tarnwick
