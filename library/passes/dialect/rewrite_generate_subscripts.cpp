// GENERATE_SUBSCRIPTS.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_generate_subscripts){
    .name = "rewrite_generate_subscripts",
    .stage = Stage::DialectPasses,
    .step = 100,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::DuckDB},
};

}  // namespace tarnwick
