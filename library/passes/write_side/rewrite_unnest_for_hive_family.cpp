// `Unnest` and `Lateral` sources of SELECTs.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_unnest_for_hive_family){
    .name = "rewrite_unnest_for_hive_family",
    .stage = Stage::WriteSide,
    .step = 120,
    .action = Action::Node,
    .pending = true,
    .write = DialectSet{D::Hive, D::Spark, D::Databricks},
};

}  // namespace tarnwick
