// Writing a target whose computed columns take no type (T-SQL's
// b AS (expr) [PERSISTED]): the column's declared type goes into its
// expression as a cast, so the column holds values of the type the source
// declared (b INT GENERATED ALWAYS AS (a + 1) is written b AS (CAST(a + 1
// AS INT))). The cast is made here, ahead of the target's rewrites, so a
// predicate under it is made a value as any other cast of one is.
#include <utility>
#include <variant>

#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using CC = ast::ColumnConstraint;
using T = ast::DataType;

// Whether the column has a type of its own to keep.
bool declares_type(const ast::ColumnDef& c) {
  if (c.no_type || std::holds_alternative<T::Unknown>(c.data_type.value)) return false;
  const auto* custom = std::get_if<T::Custom>(&c.data_type.value);
  return !(custom && custom->name.empty());
}

// The column's computed expressions cast to its type.
void cast_to_column_type(ast::ColumnDef& c) {
  if (!declares_type(c)) return;
  for (CC& k : c.constraints) {
    auto* computed = k.get_if<CC::ComputedColumn>();
    if (!computed) continue;
    ast::Cast cast;
    cast.this_ = std::move(computed->_0.expression);
    cast.to = c.data_type;
    computed->_0.expression = make_cast_node(std::move(cast));
  }
}

void cast_actions(std::vector<ast::AlterTableAction>& actions) {
  for (ast::AlterTableAction& a : actions) {
    if (auto* add = a.get_if<ast::AlterTableAction::AddColumn>()) cast_to_column_type(add->column);
    if (auto* modify = a.get_if<ast::AlterTableAction::ModifyColumn>()) cast_to_column_type(modify->column);
  }
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  if (generator_features(context.write_kind()).ddl.computed_column_keeps_type) return node;
  if (auto* table = node.get_if<Kind::CreateTable>()) {
    for (ast::ColumnDef& column : table->columns) cast_to_column_type(column);
  } else if (auto* column = node.get_if<Kind::ColumnDef>()) {
    cast_to_column_type(*column);
  } else if (auto* alter = node.get_if<Kind::AlterTable>()) {
    cast_actions(alter->actions);
  }
  return node;
}

}  // namespace

TW_PASS_ROW(cast_computed_columns_to_their_type){
    .name = "cast_computed_columns_to_their_type",
    .stage = Stage::WriteSide,
    .after = {"rewrite_sqlite_create_table",
              "both can change a ColumnDef or CreateTable, from sqlite to tsql"},
    .action = Action::Node,
    .write = DialectSet{DialectType::TSQL},  // the targets whose computed form takes no type
    .node = node_row,
    .kinds = {Kind::CreateTable, Kind::ColumnDef, Kind::AlterTable},
};

}  // namespace tarnwick
