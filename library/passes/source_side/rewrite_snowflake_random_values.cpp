// Snowflake's RANDSTR and RANDOM calls and the `Rand` and `Random` nodes, for
// DuckDB (after the distributions).
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_snowflake_random_values){
    .name = "rewrite_snowflake_random_values",
    .stage = Stage::SourceSide,
    .step = 51,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::Snowflake},
    .write = DialectSet{D::DuckDB},
};

}  // namespace tarnwick
