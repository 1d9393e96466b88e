// `Count` becomes a call of COUNT_BIG.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_count_as_count_big){
    .name = "rewrite_count_as_count_big",
    .stage = Stage::WriteSide,
    .step = 170,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet::all().without(kTsqlFamily),
    .write = kTsqlFamily,
};

}  // namespace tarnwick
