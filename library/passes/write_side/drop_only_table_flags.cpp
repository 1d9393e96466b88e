// Writing T-SQL, Fabric or the Hive family from PostgreSQL: every table
// reference the engine reaches loses its ONLY flag (FROM ONLY t, TRUNCATE
// ONLY t), which those targets cannot write; their tables have no
// descendants whose rows ONLY would leave out.
#include "expressions/nodes/ddl_utility.h"
#include "transforms/dialect_groups.h"
#include "transforms/engine_table_only.h"
#include "transforms/pass_row.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  if (auto* truncate = node.get_if<Kind::Truncate>()) {
    truncate->table.only = false;
    return node;
  }
  return clear_table_only_callback(std::move(node));
}

}  // namespace

TW_PASS_ROW(drop_only_table_flags){
    .name = "drop_only_table_flags",
    .stage = Stage::WriteSide,
    .after = {"drop_sqlite_index_hints",
              "both can change a Table, from postgresql to hive, spark, tsql and 2 more"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = kTsqlFamily | kHiveFamily,
    .node = node_row,
    .kinds = {Kind::Table, Kind::Truncate},
    .keeps_shape = true,
};

}  // namespace tarnwick
