// Every condition clause of every query: TRUE as (1 = 1), FALSE as (1 = 0), a
// value x that is no predicate as x <> 0.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_boolean_predicates){
    .name = "rewrite_boolean_predicates",
    .stage = Stage::DialectPasses,
    .step = 160,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::TSQL, D::Fabric},
};

}  // namespace tarnwick
