// The CTEs of a SELECT's WITH clause.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_with_clause_ctes){
    .name = "rewrite_with_clause_ctes",
    .stage = Stage::DialectPasses,
    .step = 210,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::Hive, D::Spark, D::TSQL, D::Databricks, D::Fabric},
};

}  // namespace tarnwick
