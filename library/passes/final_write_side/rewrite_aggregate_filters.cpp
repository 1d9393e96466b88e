// FILTER (WHERE ...) of aggregate calls for T-SQL and Fabric, which have no
// FILTER clause: the condition moves into the aggregate's argument as a
// one-branch CASE (transforms/tsql/aggregate_filter.h).
#include "passes/rewrites.h"
#include "transforms/dialect_groups.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/tsql/aggregate_filter.h"

namespace tarnwick {

Result<Expression> rewrite_aggregate_filters(Expression statement) {
  return transform(std::move(statement), aggregate_filter_to_case_callback);
}

TW_PASS_ROW(rewrite_aggregate_filters){
    .name = "rewrite_aggregate_filters",
    .stage = Stage::FinalWriteSide,
    .step = 10,
    .action = Action::Node,
    .write = kTsqlFamily,
    .node = node_only<aggregate_filter_to_case_callback>,
    .kinds = kAggregateFilterKinds,
};

}  // namespace tarnwick
