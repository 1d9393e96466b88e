// An aliased FROM item with column aliases but no table alias gets the alias
// "_t{}", numbered from 0 within the SELECT.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(name_aliased_derived_tables){
    .name = "name_aliased_derived_tables",
    .stage = Stage::DialectPasses,
    .step = 120,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::Spark, D::Databricks},
};

}  // namespace tarnwick
