// An ISNULL call whose first argument is a JSON_VALUE call.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_isnull_json_value){
    .name = "rewrite_isnull_json_value",
    .stage = Stage::SourceSide,
    .step = 10,
    .action = Action::Node,
    .pending = true,
    .read = kTsqlFamily,
    .write = DialectSet::all().without(kTsqlFamily),
};

}  // namespace tarnwick
