// GROUP BY items of a SELECT.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_group_by_for_spark_family){
    .name = "rewrite_group_by_for_spark_family",
    .stage = Stage::DialectPasses,
    .step = 130,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::Spark, D::Databricks},
};

}  // namespace tarnwick
