// The SEMI, LEFT SEMI, ANTI and LEFT ANTI joins of a SELECT, rebuilt with
// subqueries.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_semi_anti_joins){
    .name = "rewrite_semi_anti_joins",
    .stage = Stage::DialectPasses,
    .step = 30,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::PostgreSQL, D::MySQL, D::BigQuery, D::Snowflake, D::TSQL, D::Vertica},
};

}  // namespace tarnwick
