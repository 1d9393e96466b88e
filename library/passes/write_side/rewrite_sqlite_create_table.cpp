// Double-quoted words in SQLite column defaults (strings to SQLite when no
// column has the name) written as string literals for other dialects
// (transforms/sqlite/default_names.h).
#include "transforms/pass_row.h"
#include "transforms/sqlite/default_names.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_sqlite_create_table){
    .name = "rewrite_sqlite_create_table",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::SQLite},
    .relation = Relation::Different,
    .node = node_only<sqlite_default_callback>,
    .kinds = {Kind::CreateTable, Kind::ColumnDef},
};

}  // namespace tarnwick
