// A statement row whose rewrite works on nodes of some kinds but has work
// to do only where the statement holds other, rarer kinds: a derived table
// names a Subquery, a WITH ROLLUP marker a Rollup, yet the rewrite edits the
// SELECT around them. The row names the rare kinds as its own (a statement
// without them is skipped without a walk) and its function walks the nodes
// it edits with `rewrite_nodes_of_kinds`:
//
//   Result<Expression> statement_row(Expression statement, const StatementContext& context) {
//     return rewrite_nodes_of_kinds(std::move(statement), context, node_row, KindSet{Kind::Select},
//                                   KindSet{Kind::Subquery});
//   }
//
// The driver skips the row on the kinds the parse found; after a rewrite
// that may have changed the tree those are unknown, and the row runs: a
// read-only search for the needed kinds (a fraction of a rewriting walk)
// then spares the walk where they are still missing. The statement comes
// back marked untouched when nothing changed, so what is known of the tree
// stays good.
#pragma once

#include <utility>

#include "error.h"
#include "expressions/expression.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"
#include "tree/kind_set.h"
#include "tree/visit.h"

namespace tarnwick {

namespace kind_walk_detail {

class KindWalk final : public NodeCallback {
 public:
  KindWalk(NodeFn fn, const StatementContext& context, const KindSet& kinds) : fn_(fn), context_(context) {
    look_only_at(kinds);
  }

  Result<Expression> operator()(Expression node) override {
    const UntouchedWatch watch(node);
    TW_TRY(node, fn_(std::move(node), context_));
    changed = changed || !watch.was_untouched(node);
    return node;
  }

  bool changed = false;

 private:
  NodeFn fn_;
  const StatementContext& context_;
};

}  // namespace kind_walk_detail

// Whether `root` holds a node of `kinds`.
inline bool holds_kind(const Expression& root, const KindSet& kinds) {
  return walk_tree(
      root, [&](const Expression& n) { return kinds.has(n.kind()) ? WalkStep::Stop : WalkStep::Continue; });
}

// One walk of `statement` handing `fn` each node of `kinds`, bottom-up.
inline Result<Expression> rewrite_nodes_of_kinds(Expression statement, const StatementContext& context,
                                                 NodeFn fn, const KindSet& kinds) {
  kind_walk_detail::KindWalk walk(fn, context, kinds);
  TW_TRY(statement, transform(std::move(statement), walk));
  // A finding a lenient step of the walk kept is the row's failure.
  if (!walk.unsupported.empty()) return std::move(walk.unsupported.front());
  if (!walk.changed) return untouched(std::move(statement));
  return statement;
}

// The same where the statement holds a node of `needed`.
inline Result<Expression> rewrite_nodes_of_kinds(Expression statement, const StatementContext& context,
                                                 NodeFn fn, const KindSet& kinds, const KindSet& needed) {
  if (!holds_kind(statement, needed)) return untouched(std::move(statement));
  return rewrite_nodes_of_kinds(std::move(statement), context, fn, kinds);
}

}  // namespace tarnwick
