// A statement row that runs a node callback over its statement, the way a
// node row of its own walk runs: each node of `kinds` is handed to `node`
// bottom-up; under a second run that keeps refused constructs, a node whose
// callback refuses stays as it came and the refusal becomes a note; the
// refusals that the engine's lenient steps kept fail the row from raise on
// and are notes below it.
//
// A node row's walk runs whenever the statement holds one of the kinds its
// callback is handed (a SELECT is in nearly every statement); the same
// callback behind a statement row runs only when the statement holds one of
// the row's own kinds, which name what the callback rewrites (a function
// call, an ORDER BY, a data type). The statement comes back marked untouched
// when no callback changed its node.
//
// A row whose callback needs only that the statement hold some kinds is a
// node row naming them in `needs` instead; this serves the rows that look
// for more than a kind (a call of one name, a hint of a WITH) before they
// walk.
#pragma once

#include <span>

#include "error.h"
#include "expressions/expression.h"
#include "transforms/pass_row.h"
#include "tree/kind_set.h"

namespace tarnwick {

Result<Expression> walk_with_node_callback(Expression statement, const StatementContext& context, NodeFn node,
                                           const KindSet& kinds);

// One callback of a walk of several: the node callback and the kinds it is
// handed.
struct NodeStep {
  NodeFn node;
  KindSet kinds;
};
// The same with several callbacks in one walk: each node goes to the steps
// whose kinds it has, in their order, each handed the node as the steps
// before it left it (as node rows sharing a walk would hand it).
Result<Expression> walk_with_node_callbacks(Expression statement, const StatementContext& context,
                                            std::span<const NodeStep> steps);

}  // namespace tarnwick
