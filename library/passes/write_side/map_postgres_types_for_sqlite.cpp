// The data types of `CreateTable` column definitions and of `DataType` nodes,
// mapped for SQLite.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(map_postgres_types_for_sqlite){
    .name = "map_postgres_types_for_sqlite",
    .stage = Stage::WriteSide,
    .step = 40,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::SQLite},
};

}  // namespace tarnwick
