// Comparisons of row values (tuples and row subqueries).
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_row_comparisons_for_tsql){
    .name = "rewrite_row_comparisons_for_tsql",
    .stage = Stage::WriteSide,
    .step = 180,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::PostgreSQL},
    .write = kTsqlFamily,
};

}  // namespace tarnwick
