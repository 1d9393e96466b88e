// Writing MySQL or SQLite from another dialect: an identity column
// (GENERATED ALWAYS | BY DEFAULT AS IDENTITY) that is the table's primary
// key on its own and is numbered from 1 by 1 becomes the target's numbering
// column: MySQL's AUTO_INCREMENT key, SQLite's INTEGER PRIMARY KEY
// AUTOINCREMENT (the writer makes the SQLite key INTEGER). Where the
// target writes MySQL's table options, another start is the table's
// AUTO_INCREMENT = n. Neither target has identity columns, so the
// target-support check reports any other identity column: one that is not
// the key (MySQL numbers a key column only, SQLite its one-column INTEGER
// PRIMARY KEY only), or with another step, a bound or CYCLE, or another
// start without the table option. A numbering column that carries its
// start and step (T-SQL's IDENTITY (s, i)) is numbered the same way: by 1,
// its start is the table option and the column is AUTO_INCREMENT alone.
//
// Every insert that names no value for the column gets the same numbers in
// both tables. The target's table is looser for explicit values: ALWAYS
// refuses one where AUTO_INCREMENT stores it, and MySQL numbers an explicit
// 0 or NULL as if no value were named. An insert the source's table takes
// adds the same rows, save an explicit 0 in a BY DEFAULT column for MySQL;
// the rewrite is taken as exact, as an AUTO_INCREMENT column is written as
// an identity column for the targets that have one.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using CC = ast::ColumnConstraint;
using CK = ast::ColumnConstraintKind;

// The digits of a positive whole number literal; empty for anything else.
std::string_view positive_digits(const std::optional<Expression>& value) {
  const auto* lit = value ? value->get_if<Kind::Literal>() : nullptr;
  const auto* number = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  if (!number || number->_0.empty() || number->_0[0] == '0') return {};
  for (char c : number->_0)
    if (c < '0' || c > '9') return {};
  return number->_0;
}

// Numbered by 1, from 1 or, where `start_option`, from the positive whole
// number the table's AUTO_INCREMENT option sets.
bool numbered_by_one(const std::optional<Expression>& start, const std::optional<Expression>& step,
                     bool start_option) {
  const bool from =
      !start || positive_digits(start) == "1" || (start_option && !positive_digits(start).empty());
  return from && (!step || positive_digits(step) == "1");
}

// So, with no bound nor CYCLE.
bool numbered_by_one(const ast::GeneratedAsIdentity& identity, bool start_option) {
  return numbered_by_one(identity.start, identity.increment, start_option) && !identity.minvalue &&
         !identity.maxvalue && identity.cycle != true;
}

// A numbering column's first number other than 1, as the table's
// AUTO_INCREMENT option.
void start_as_table_option(ast::CreateTable& table, const std::optional<Expression>& start) {
  if (const std::string_view digits = positive_digits(start); !digits.empty() && digits != "1")
    table.mysql_table_options.emplace_back("AUTO_INCREMENT", std::string(digits));
}

// The column is the table's primary key on its own.
bool sole_primary_key(const ast::ColumnDef& column, const ast::CreateTable& table) {
  for (const ast::TableConstraint& c : table.constraints) {
    if (const auto* pk = std::get_if<ast::TableConstraint::PrimaryKey>(&c.value))
      return !column.primary_key && pk->columns.size() == 1 &&
             word_equal(pk->columns[0].name, column.name.name);
  }
  return column.primary_key;
}

bool has_table_option(const ast::CreateTable& table, std::string_view key) {
  return std::ranges::any_of(table.mysql_table_options,
                             [key](const auto& option) { return word_equal(std::get<0>(option), key); });
}

Result<Expression> write_identity_keys(Expression node, const StatementContext& context) {
  auto& table = node.get<Kind::CreateTable>();
  const bool start_option =
      generator_features(context.write_kind()).ddl.table_options == TableOptionsKept::All &&
      !has_table_option(table, "AUTO_INCREMENT");
  for (ast::ColumnDef& column : table.columns) {
    if (column.auto_increment) {
      // A numbering column with its own start and step (T-SQL's IDENTITY
      // (1, 1), Snowflake's AUTOINCREMENT START 1 INCREMENT 1) is the
      // target's numbering column where it counts by 1; ORDER or NOORDER
      // goes with them, as the target hands out its numbers in order.
      // Another step, or a column that is not the table's key, is left for
      // the target-support check to report.
      const bool options =
          column.auto_increment_start || column.auto_increment_increment || column.auto_increment_order;
      if (!options || !integer_cast_target(column.data_type) || !sole_primary_key(column, table) ||
          !numbered_by_one(column.auto_increment_start, column.auto_increment_increment, start_option))
        continue;
      start_as_table_option(table, column.auto_increment_start);
      column.auto_increment_start.reset();
      column.auto_increment_increment.reset();
      column.auto_increment_order.reset();
      continue;
    }
    const auto identity = std::ranges::find_if(
        column.constraints, [](const ast::ColumnConstraint& k) { return k.is<CC::GeneratedAsIdentity>(); });
    if (identity == column.constraints.end()) continue;
    const ast::GeneratedAsIdentity& numbering = identity->get_if<CC::GeneratedAsIdentity>()->_0;
    // AUTO_INCREMENT numbers an integer column only (an identity of
    // Oracle's NUMBER or a DECIMAL stays reported).
    if (!integer_cast_target(column.data_type)) continue;
    if (!numbered_by_one(numbering, start_option) || !sole_primary_key(column, table)) continue;
    start_as_table_option(table, numbering.start);
    column.constraints.erase(identity);
    column.auto_increment = true;
    // The numbering keeps the place the identity clause was written in.
    std::ranges::replace(column.constraint_order, CK::GeneratedAsIdentity, CK::AutoIncrement);
  }
  return node;
}

}  // namespace

TW_PASS_ROW(write_identity_keys_as_auto_increment){
    .name = "write_identity_keys_as_auto_increment",
    .stage = Stage::WriteSide,
    .after = {{"map_postgres_types_for_sqlite", "both can change a CreateTable, from postgresql to sqlite"},
              {"size_mysql_text_key_columns",
               "both can change a CreateTable, from any dialect but mysql to mysql"}},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::SQLite},
    .relation = Relation::Different,
    .node = write_identity_keys,
    .kinds = {Kind::CreateTable},
};

}  // namespace tarnwick
