// GENERATE_DATE_ARRAY into Snowflake's array functions.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_generate_date_array_for_snowflake){
    .name = "rewrite_generate_date_array_for_snowflake",
    .stage = Stage::WriteSide,
    .step = 110,
    .action = Action::Node,
    .pending = true,
    .write = DialectSet{D::Snowflake},
};

}  // namespace tarnwick
