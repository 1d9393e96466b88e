// GROUPING SETS in SELECTs.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_grouping_sets_for_tsql){
    .name = "rewrite_grouping_sets_for_tsql",
    .stage = Stage::FinalWriteSide,
    .step = 20,
    .action = Action::Node,
    .pending = true,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
};

}  // namespace tarnwick
