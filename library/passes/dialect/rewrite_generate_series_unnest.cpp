// GENERATE_SERIES sources unnested under the alias "_unnested_generate_series".
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_generate_series_unnest){
    .name = "rewrite_generate_series_unnest",
    .stage = Stage::DialectPasses,
    .step = 40,
    .action = Action::Node,
    .pending = true,
    .dialects = DialectSet{D::PostgreSQL},
};

}  // namespace tarnwick
