// PostgreSQL JSON types and unsized DECIMAL in casts and table definitions,
// mapped for Fabric (transforms/types/target_type_maps.h).
#include "transforms/pass_row.h"
#include "transforms/types/target_type_maps.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  return fabric_type_callback(std::move(node));
}

}  // namespace

TW_PASS_ROW(map_text_types_to_varchar_max){
    .name = "map_text_types_to_varchar_max",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::Fabric},
    .node = node_row,
    .kinds = {Kind::DataType, Kind::CreateTable, Kind::ColumnDef},
};

}  // namespace tarnwick
