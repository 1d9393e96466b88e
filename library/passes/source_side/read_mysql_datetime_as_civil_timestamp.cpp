// MySQL's DATETIME(p) is a date and a time of day without a zone, kept to p
// digits of a second: the civil timestamp that the other engines spell
// TIMESTAMP(p) (BigQuery DATETIME, T-SQL DATETIME2(p)). Read as a type of
// the user's own, its name would be copied to a target that reads it
// otherwise (SQLite gives a cast to DATETIME(3) a number's affinity) or not
// at all, so for a target outside MySQL's family it becomes the typed
// timestamp, which each target spells, and whose precision each target
// keeps or reports, in its own way. A name with arguments other than one
// precision is left as read.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/unboxed.h"
#include "stack.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;
using D = DialectType;

// The timestamp a named type DATETIME or DATETIME(p) stands for; none for
// any other name.
std::optional<DT::Timestamp> civil_timestamp(std::string_view name) {
  constexpr std::string_view kWord = "DATETIME";
  if (name.size() < kWord.size() || !word_equal(name.substr(0, kWord.size()), kWord)) return std::nullopt;
  std::string_view rest = name.substr(kWord.size());
  if (rest.empty()) return DT::Timestamp{};
  if (rest.size() < 3 || rest.front() != '(' || rest.back() != ')') return std::nullopt;
  rest = rest.substr(1, rest.size() - 2);
  std::uint32_t precision = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), precision);
  if (ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  return DT::Timestamp{precision, false};
}

void read_civil(DT& type);

void read_members(DT& type) {
  if (auto* a = std::get_if<DT::Array>(&type.value)) {
    read_civil(unboxed(a->element_type));
  } else if (auto* l = std::get_if<DT::List>(&type.value)) {
    read_civil(unboxed(l->element_type));
  } else if (auto* st = std::get_if<DT::Struct>(&type.value)) {
    for (auto& f : st->fields_) read_civil(unboxed(f.data_type));
  } else if (auto* mp = std::get_if<DT::Map>(&type.value)) {
    read_civil(unboxed(mp->key_type));
    read_civil(unboxed(mp->value_type));
  }
}

// The type, and the types inside it, read as civil timestamps.
void read_civil(DT& type) {
  if (const auto* named = std::get_if<DT::Custom>(&type.value)) {
    if (std::optional<DT::Timestamp> civil = civil_timestamp(named->name)) type.value = *civil;
    return;
  }
  stack::grow_stack([&type] { read_members(type); });
}

// A column's type is no child the walk reaches: the statements holding
// columns are read here.
Result<Expression> node_row(Expression node, const StatementContext&) {
  if (auto* type = node.get_if<Kind::DataType>()) {
    // The walk goes on into the member types itself.
    if (const auto* named = std::get_if<DT::Custom>(&type->value)) {
      if (std::optional<DT::Timestamp> civil = civil_timestamp(named->name)) type->value = *civil;
    }
  } else if (auto* table = node.get_if<Kind::CreateTable>()) {
    for (ast::ColumnDef& column : table->columns) read_civil(column.data_type);
    for (ast::ColumnDef& column : table->with_partition_columns) read_civil(column.data_type);
  } else if (auto* alter = node.get_if<Kind::AlterTable>()) {
    for (ast::AlterTableAction& a : alter->actions) {
      if (auto* add = a.get_if<ast::AlterTableAction::AddColumn>()) read_civil(add->column.data_type);
      if (auto* modify = a.get_if<ast::AlterTableAction::ModifyColumn>())
        read_civil(modify->column.data_type);
    }
  }
  return node;
}

}  // namespace

TW_PASS_ROW(read_mysql_datetime_as_civil_timestamp){
    .name = "read_mysql_datetime_as_civil_timestamp",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{D::MySQL, D::TiDB, D::SingleStore},
    // MySQL's family reads DATETIME(p) as MySQL does.
    .write = DialectSet::all().without(DialectSet{D::MySQL, D::TiDB, D::SingleStore, D::Doris, D::StarRocks}),
    .node = node_row,
    .kinds = {Kind::DataType, Kind::CreateTable, Kind::AlterTable},
};

}  // namespace tarnwick
