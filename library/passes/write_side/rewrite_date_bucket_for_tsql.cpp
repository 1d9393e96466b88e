// DATE_BIN as DATE_BUCKET, FETCH ... WITH TIES as TOP (n) WITH TIES, and
// OVERLAPS in the search conditions of every SELECT, for T-SQL and Fabric
// (transforms/tsql/date_bucket.h).
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/tsql/date_bucket.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_date_bucket_for_tsql){
    .name = "rewrite_date_bucket_for_tsql",
    .stage = Stage::WriteSide,
    .step = 10,
    .action = Action::Node,
    .write = kTsqlFamily,
    .node = node_only<tsql_date_bin_and_select_callback>,
    .kinds = kDateBinAndSelectKinds,
};

}  // namespace tarnwick
