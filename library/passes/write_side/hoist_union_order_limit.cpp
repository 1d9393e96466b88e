// ORDER BY, LIMIT and OFFSET of the last SELECT of a UNION moved onto the
// UNION: a write-side pass for T-SQL and ClickHouse, and the pass list of
// ClickHouse's own pipeline.
//
// Pending: the rows keep their places and their conditions; the driver
// skips them until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(hoist_union_order_limit){
    .name = "hoist_union_order_limit",
    .stage = Stage::WriteSide,
    .step = 130,
    .action = Action::Statement,
    .pending = true,
    .write = DialectSet{D::TSQL, D::ClickHouse},
};

TW_PASS_ROW(hoist_union_order_limit_in_pipeline){
    .name = "hoist_union_order_limit",
    .stage = Stage::DialectPasses,
    .step = 230,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::ClickHouse},
};

}  // namespace tarnwick
