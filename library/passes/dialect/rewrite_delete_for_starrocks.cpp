// DELETE statements.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_delete_for_starrocks){
    .name = "rewrite_delete_for_starrocks",
    .stage = Stage::DialectPasses,
    .step = 170,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::StarRocks},
};

}  // namespace tarnwick
