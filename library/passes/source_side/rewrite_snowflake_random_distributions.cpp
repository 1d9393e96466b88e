// Snowflake's UNIFORM, NORMAL and ZIPF calls, for DuckDB.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_snowflake_random_distributions){
    .name = "rewrite_snowflake_random_distributions",
    .stage = Stage::SourceSide,
    .step = 50,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::Snowflake},
    .write = DialectSet{D::DuckDB},
};

}  // namespace tarnwick
