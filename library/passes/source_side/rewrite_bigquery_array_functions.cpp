// `ArrayFunc` nodes.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_bigquery_array_functions){
    .name = "rewrite_bigquery_array_functions",
    .stage = Stage::SourceSide,
    .step = 40,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::BigQuery},
    .relation = Relation::Different,
};

}  // namespace tarnwick
