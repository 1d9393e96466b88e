// SELECTs with a FULL join.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_full_outer_join_for_mysql){
    .name = "rewrite_full_outer_join_for_mysql",
    .stage = Stage::DialectPasses,
    .step = 20,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::MySQL},
};

}  // namespace tarnwick
