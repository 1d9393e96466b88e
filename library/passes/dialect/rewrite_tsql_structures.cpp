// Statement shapes of T-SQL and Fabric (queries, CTEs, CREATE TABLE, window
// functions).
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_tsql_structures){
    .name = "rewrite_tsql_structures",
    .stage = Stage::DialectPasses,
    .step = 200,
    .action = Action::Node,
    .pending = true,
    .dialects = DialectSet{D::TSQL, D::Fabric},
};

}  // namespace tarnwick
