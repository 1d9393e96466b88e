// CUBE, ROLLUP and GROUPING SETS of every GROUP BY brought into a flat,
// duplicate-free shape: nested GROUPING SETS spliced, tuples opened and
// without repeated items (transforms/grouping/grouping_sets.h).
#include "expressions/nodes/queries.h"
#include "transforms/grouping/grouping_sets.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  if (const auto* s = node.get_if<Kind::Select>(); !s || !s->group_by || s->group_by->expressions.empty()) {
    return untouched(std::move(node));
  }
  return grouping_elements_callback(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_grouping_constructs_for_tsql){
    .name = "rewrite_grouping_constructs_for_tsql",
    .stage = Stage::DialectPasses,
    .step = 140,
    .action = Action::Node,
    .dialects = DialectSet{D::TSQL, D::Fabric},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
