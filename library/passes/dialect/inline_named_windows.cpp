// Takes the named WINDOW definitions out of a SELECT and resolves the window
// specifications that refer to them.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(inline_named_windows){
    .name = "inline_named_windows",
    .stage = Stage::DialectPasses,
    .step = 70,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::Snowflake, D::Presto, D::Redshift},
};

}  // namespace tarnwick
