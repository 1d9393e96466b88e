// Column definitions of `CreateTable`.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_sqlite_create_table){
    .name = "rewrite_sqlite_create_table",
    .stage = Stage::WriteSide,
    .step = 30,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::SQLite},
    .relation = Relation::Different,
};

}  // namespace tarnwick
