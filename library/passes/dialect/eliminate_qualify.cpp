// Removes the QUALIFY clause of a SELECT, wrapping the query under the alias
// "_w".
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(eliminate_qualify){
    .name = "eliminate_qualify",
    .stage = Stage::DialectPasses,
    .step = 10,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::PostgreSQL, D::MySQL, D::SQLite, D::Hive, D::Spark, D::Trino, D::Presto,
                           D::Redshift, D::TSQL, D::Oracle, D::StarRocks, D::Vertica},
};

}  // namespace tarnwick
