// SELECTs of BigQuery origin over `Unnest` sources, for Redshift (after the
// alias rewrite).
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_bigquery_select_for_redshift){
    .name = "rewrite_bigquery_select_for_redshift",
    .stage = Stage::WriteSide,
    .step = 81,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::BigQuery},
    .write = DialectSet{D::Redshift},
};

}  // namespace tarnwick
