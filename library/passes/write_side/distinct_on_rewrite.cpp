// DISTINCT ON emulated through a row number for every target but postgresql
// and duckdb; the form is chosen by the write dialect.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(distinct_on_rewrite){
    .name = "distinct_on_rewrite",
    .stage = Stage::WriteSide,
    .step = 100,
    .action = Action::Statement,
    .pending = true,
};

}  // namespace tarnwick
