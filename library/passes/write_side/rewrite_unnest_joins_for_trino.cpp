// A joined unnest call under a table alias without column aliases (the alias
// is reworked with the name "_u").
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_unnest_joins_for_trino){
    .name = "rewrite_unnest_joins_for_trino",
    .stage = Stage::WriteSide,
    .step = 90,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::PostgreSQL, D::Redshift},
    .write = DialectSet{D::Trino, D::Presto, D::Athena},
};

}  // namespace tarnwick
