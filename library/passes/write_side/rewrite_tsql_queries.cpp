// SELECTs and set operations, through both sides of set operations.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_tsql_queries){
    .name = "rewrite_tsql_queries",
    .stage = Stage::WriteSide,
    .step = 190,
    .action = Action::Statement,
    .pending = true,
    .read = DialectSet::all().without(kTsqlFamily),
    .write = kTsqlFamily,
};

}  // namespace tarnwick
