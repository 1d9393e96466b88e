/*
 * Reads the tree before changing it: the search stops at the first SELECT that groups by a
 * construct, and only a hit starts the rewriting walk.
 */
#include "passes/dialect/grouping_statements.h"

#include <utility>

#include "expressions/nodes/queries.h"
#include "passes/node_walk.h"
#include "transforms/grouping/grouping_sets.h"
#include "transforms/untouched.h"
#include "tree/visit.h"

namespace tarnwick {

Result<Expression> rewrite_selects_grouping_by_construct(Expression statement, const StatementContext& c,
                                                         NodeFn node) {
  const bool found = walk_tree(statement, [](const Expression& e) {
    return groups_by_construct(e) ? WalkStep::Stop : WalkStep::Continue;
  });
  if (!found) return untouched(std::move(statement));
  // One match sends every SELECT to `node`, including those without a construct.
  return walk_with_node_callback(std::move(statement), c, node, KindSet{Kind::Select});
}

}  // namespace tarnwick
