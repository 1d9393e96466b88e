// CURRENT_TIME calls, given the write dialect (from the context).
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_snowflake_current_time){
    .name = "rewrite_snowflake_current_time",
    .stage = Stage::SourceSide,
    .step = 20,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::Snowflake},
    .relation = Relation::Different,
};

}  // namespace tarnwick
