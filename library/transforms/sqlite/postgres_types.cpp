// PostgreSQL's data types of `CreateTable` column definitions and of
// `DataType` nodes, spelled for SQLite (transforms/types/target_type_maps.h):
// character types as TEXT, BIT as INTEGER, a timestamp with a time zone as
// TEXT. The row keeps its source, PostgreSQL, as data: the other readers'
// types keep the spellings SQLite's writer gives them.
#include "transforms/pass_row.h"
#include "transforms/types/target_type_maps.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  return sqlite_type_callback(std::move(node));
}

}  // namespace

TW_PASS_ROW(map_postgres_types_for_sqlite){
    .name = "map_postgres_types_for_sqlite",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::SQLite},
    .node = node_row,
    .kinds = {Kind::DataType, Kind::CreateTable},
};

}  // namespace tarnwick
