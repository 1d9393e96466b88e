// Function calls of PostgreSQL-family sources, given the write dialect.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_postgres_functions_for_tsql){
    .name = "rewrite_postgres_functions_for_tsql",
    .stage = Stage::WriteSide,
    .step = 200,
    .action = Action::Node,
    .pending = true,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
};

}  // namespace tarnwick
