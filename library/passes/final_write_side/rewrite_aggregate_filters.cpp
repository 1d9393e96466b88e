// FILTER (WHERE ...) of aggregate calls for T-SQL and Fabric: the transform
// engine run with the aggregate-filter callback (the engine moves to a fresh
// stack segment when the native stack runs low).
//
// Pending: the callback is still to come. The row keeps its place and its
// conditions and the driver skips it; `rewrite_aggregate_filters` gives the
// statement back as it is.
#include "passes/dialect_groups.h"
#include "passes/rewrites.h"
#include "transforms/pass_row.h"

namespace tarnwick {

Result<Expression> rewrite_aggregate_filters(Expression statement) { return statement; }

TW_PASS_ROW(rewrite_aggregate_filters){
    .name = "rewrite_aggregate_filters",
    .stage = Stage::FinalWriteSide,
    .step = 10,
    .action = Action::Node,
    .pending = true,
    .write = kTsqlFamily,
};

}  // namespace tarnwick
