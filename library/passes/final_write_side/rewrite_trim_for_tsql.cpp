// `Trim` nodes.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_trim_for_tsql){
    .name = "rewrite_trim_for_tsql",
    .stage = Stage::FinalWriteSide,
    .step = 21,
    .action = Action::Node,
    .pending = true,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
};

}  // namespace tarnwick
