// DISTINCT ON through a row number "_row_number" (the callback of
// distinct_on_rewrite).
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(distinct_on_callback){
    .name = "distinct_on_callback",
    .stage = Stage::DialectPasses,
    .step = 180,
    .action = Action::Node,
    .pending = true,
    .dialects = DialectSet{D::StarRocks},
};

}  // namespace tarnwick
