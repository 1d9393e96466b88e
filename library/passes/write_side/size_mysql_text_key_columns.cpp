// Writing MySQL from another dialect: a key column (PRIMARY KEY or UNIQUE,
// on the column or in a table constraint) whose type MySQL spells TEXT is
// refused there ("BLOB/TEXT column used in key specification without a key
// length"), so it is declared VARCHAR(255).
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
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

bool named_in(const ast::Identifier& column, const std::vector<ast::Identifier>& keys) {
  for (const ast::Identifier& key : keys)
    if (word_equal(key.name, column.name)) return true;
  return false;
}

bool in_table_key(const ast::Identifier& column, const std::vector<ast::TableConstraint>& constraints) {
  for (const ast::TableConstraint& c : constraints) {
    if (const auto* pk = std::get_if<ast::TableConstraint::PrimaryKey>(&c.value);
        pk && named_in(column, pk->columns))
      return true;
    if (const auto* u = std::get_if<ast::TableConstraint::Unique>(&c.value);
        u && named_in(column, u->columns))
      return true;
  }
  return false;
}

Result<Expression> size_key_columns(Expression node, const StatementContext&) {
  auto& t = node.get<Kind::CreateTable>();
  for (ast::ColumnDef& column : t.columns) {
    if (!unsized_text(column.data_type)) continue;
    if (column.primary_key || column.unique || in_table_key(column.name, t.constraints))
      column.data_type = DT{DT::VarChar{.length = kKeyTextLength}};
  }
  return node;
}

}  // namespace

TW_PASS_ROW(size_mysql_text_key_columns){
    .name = "size_mysql_text_key_columns",
    .stage = Stage::WriteSide,
    .after = {"write_mysql_bitwise_aggregates_unsigned",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .relation = Relation::Different,
    .node = size_key_columns,
    .kinds = {Kind::CreateTable},
    .keeps_shape = true,
};

}  // namespace tarnwick
