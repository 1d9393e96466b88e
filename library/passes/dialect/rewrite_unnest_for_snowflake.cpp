// UNNEST sources of a SELECT into FLATTEN over ARRAY_GENERATE_RANGE bounded by
// ARRAY_SIZE.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_unnest_for_snowflake){
    .name = "rewrite_unnest_for_snowflake",
    .stage = Stage::DialectPasses,
    .step = 80,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::Snowflake},
};

}  // namespace tarnwick
