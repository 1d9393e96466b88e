// ORDER BY ALL expanded to positions where the target lacks it, and the
// set-operation, subquery and data-type rewrites of these sources, each under
// its flag. The callback is given whether the read dialect is duckdb, whether
// the write dialect is outside kTargetRewriteSources, and both dialects (all
// from the context).
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(target_rewrite){
    .name = "target_rewrite",
    .stage = Stage::Portability,
    .step = 50,
    .action = Action::Node,
    .pending = true,
    .read = kTargetRewriteSources,
};

}  // namespace tarnwick
