// GROUP BY DISTINCT over grouping constructs written as one GROUPING SETS
// list (the product of the elements' sets without repeats), failing beyond
// 4096 sets with "GROUP BY DISTINCT expansion beyond {} grouping sets"
// (transforms/grouping/grouping_sets.h).
#include "expressions/nodes/queries.h"
#include "transforms/grouping/grouping_sets.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext& c) {
  // Only GROUP BY DISTINCT with a list is expanded.
  const auto* s = node.get_if<Kind::Select>();
  if (!s || !s->group_by || s->group_by->all != false || s->group_by->expressions.empty()) {
    return untouched(std::move(node));
  }
  return group_by_distinct_callback(c.pipeline, std::move(node));
}

}  // namespace

TW_PASS_ROW(expand_group_by_distinct){
    .name = "expand_group_by_distinct",
    .stage = Stage::DialectPasses,
    .step = 150,
    .action = Action::Node,
    .dialects = DialectSet{D::TSQL, D::Fabric, D::DuckDB},
    .node = node_row,
    .kinds = {Kind::Select},
    .shares_walk = true,
};

}  // namespace tarnwick
