// EXPLODE and POSEXPLODE into UNNEST with the position and bound arithmetic of
// the pipeline's dialect (from the context); it builds part of its result by
// generating SQL text and parsing it again.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_explode_as_unnest){
    .name = "rewrite_explode_as_unnest",
    .stage = Stage::DialectPasses,
    .step = 90,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::BigQuery, D::Trino, D::Presto},
};

}  // namespace tarnwick
