// `Unnest` sources of SELECTs of BigQuery origin, for DuckDB.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_bigquery_unnest_for_duckdb){
    .name = "rewrite_bigquery_unnest_for_duckdb",
    .stage = Stage::WriteSide,
    .step = 60,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::BigQuery},
    .write = DialectSet{D::DuckDB},
};

}  // namespace tarnwick
