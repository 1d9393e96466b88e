// The projection lists of the SELECT and of each CTE query.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_projection_names_for_tsql){
    .name = "rewrite_projection_names_for_tsql",
    .stage = Stage::DialectPasses,
    .step = 220,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::TSQL},
};

}  // namespace tarnwick
