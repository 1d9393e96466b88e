// SELECT-level DATE_BUCKET handling.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_date_bucket_for_tsql){
    .name = "rewrite_date_bucket_for_tsql",
    .stage = Stage::WriteSide,
    .step = 10,
    .action = Action::Node,
    .pending = true,
    .write = kTsqlFamily,
};

}  // namespace tarnwick
