// GROUP BY DISTINCT expanded into grouping sets, failing beyond a size limit
// with "GROUP BY DISTINCT expansion beyond {} grouping sets".
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(expand_group_by_distinct){
    .name = "expand_group_by_distinct",
    .stage = Stage::DialectPasses,
    .step = 150,
    .action = Action::Node,
    .pending = true,
    .dialects = DialectSet{D::TSQL, D::Fabric},
};

}  // namespace tarnwick
