// Writing MySQL from another dialect: a key column (PRIMARY KEY or UNIQUE,
// on the column or in a table constraint) whose type MySQL spells TEXT is
// refused there ("BLOB/TEXT column used in key specification without a key
// length"), so it is declared VARCHAR(255).
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "passes/key_columns.h"
#include "transforms/pass_row.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

constexpr std::uint32_t kKeyTextLength = 255;

// Text without a length, which MySQL writes as TEXT.
bool unsized_text(const DT& type) {
  if (std::holds_alternative<DT::Text>(type.value)) return true;
  if (const auto* v = std::get_if<DT::VarChar>(&type.value)) return !v->length;
  if (const auto* s = std::get_if<DT::String>(&type.value)) return !s->length;
  return false;
}

Result<Expression> size_key_columns(Expression node, const StatementContext&) {
  auto& t = node.get<Kind::CreateTable>();
  for (ast::ColumnDef& column : t.columns) {
    if (!unsized_text(column.data_type)) continue;
    if (is_key_column(column, t)) column.data_type = DT{DT::VarChar{.length = kKeyTextLength}};
  }
  return node;
}

}  // namespace

TW_PASS_ROW(size_mysql_text_key_columns){
    .name = "size_mysql_text_key_columns",
    .stage = Stage::WriteSide,
    .after = {"rewrite_sqlite_create_table", "both can change a CreateTable, from sqlite to mysql"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .relation = Relation::Different,
    .node = size_key_columns,
    .kinds = {Kind::CreateTable},
    .keeps_shape = true,
};

}  // namespace tarnwick
