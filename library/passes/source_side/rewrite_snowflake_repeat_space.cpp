// REPEAT calls whose first argument is a string literal of one space and whose
// count is not a cast.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_snowflake_repeat_space){
    .name = "rewrite_snowflake_repeat_space",
    .stage = Stage::SourceSide,
    .step = 30,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::Snowflake},
    .write = DialectSet{D::DuckDB},
};

}  // namespace tarnwick
