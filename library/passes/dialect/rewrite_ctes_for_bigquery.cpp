// The CTEs of a SELECT's WITH clause.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_ctes_for_bigquery){
    .name = "rewrite_ctes_for_bigquery",
    .stage = Stage::DialectPasses,
    .step = 60,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::BigQuery},
};

}  // namespace tarnwick
