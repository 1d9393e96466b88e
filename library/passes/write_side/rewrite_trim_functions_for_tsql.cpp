// BTRIM, LTRIM and RTRIM calls.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_trim_functions_for_tsql){
    .name = "rewrite_trim_functions_for_tsql",
    .stage = Stage::WriteSide,
    .step = 160,
    .action = Action::Node,
    .pending = true,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
};

}  // namespace tarnwick
