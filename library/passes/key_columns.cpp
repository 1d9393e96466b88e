/*
 * Answers whether a column is a key from its own flags first, and searches the table's constraints
 * for its name only when neither flag is set.
 */
#include "passes/key_columns.h"

#include <variant>
#include <vector>

#include "text.h"

namespace tarnwick {

namespace {

bool named_in(const ast::Identifier& column, const std::vector<ast::Identifier>& keys) {
  for (const ast::Identifier& key : keys)
    if (word_equal(key.name, column.name)) return true;
  return false;
}

// Being listed is enough: with PRIMARY KEY (a, b) both a and b count, though neither has to be
// unique by itself.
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

}  // namespace

bool is_key_column(const ast::ColumnDef& column, const ast::CreateTable& table) {
  return column.primary_key || column.unique || in_table_key(column.name, table.constraints);
}

}  // namespace tarnwick
