// CUBE, ROLLUP and GROUPING SETS.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_grouping_constructs_for_tsql){
    .name = "rewrite_grouping_constructs_for_tsql",
    .stage = Stage::DialectPasses,
    .step = 140,
    .action = Action::Node,
    .pending = true,
    .dialects = DialectSet{D::TSQL, D::Fabric},
};

}  // namespace tarnwick
