// `Unnest` sources of SELECTs of BigQuery origin.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_bigquery_unnest_select){
    .name = "rewrite_bigquery_unnest_select",
    .stage = Stage::WriteSide,
    .step = 70,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::BigQuery},
    .write = DialectSet{D::DuckDB, D::Spark, D::Trino, D::Presto, D::Databricks, D::Athena},
};

}  // namespace tarnwick
