// FILTER (WHERE ...) of aggregate calls for T-SQL and Fabric, which have no
// FILTER clause: the condition moves into the aggregate's argument as a
// one-branch CASE (transforms/tsql/aggregate_filter.h).
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "passes/rewrites.h"
#include "transforms/dialect_groups.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/tsql/aggregate_filter.h"
#include "transforms/untouched.h"

namespace tarnwick {

Result<Expression> rewrite_aggregate_filters(Expression statement) {
  return transform(std::move(statement), aggregate_filter_to_case_callback);
}

namespace {

// The row: an aggregate call, COUNT or an aggregate of a single argument
// without FILTER, and COUNT_IF, are handed back untouched; the rest goes to the rewrite.
Result<Expression> node_row(Expression node, const StatementContext&) {
  if (const auto* f = node.get_if<Kind::AggregateFunction>(); f && !f->filter)
    return untouched(std::move(node));
  if (const auto* c = node.get_if<Kind::Count>(); c && !c->filter) return untouched(std::move(node));
  if (node.is(Kind::CountIf) || unfiltered_single_argument_aggregate(node)) return untouched(std::move(node));
  return aggregate_filter_to_case_callback(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_aggregate_filters){
    .name = "rewrite_aggregate_filters",
    .stage = Stage::FinalWriteSide,
    .action = Action::Node,
    .write = kTsqlFamily,
    .node = node_row,
    .kinds = kAggregateFilterKinds,
    // Work only where a FILTER clause stands: an aggregate's, or a Filter
    // node around a call.
    .needs = {Kind::Filter},
};

}  // namespace tarnwick
