// MODIFY and CHANGE COLUMN in the Spark family's ALTER TABLE forms.
#include "transforms/spark/column_changes.h"

#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick::spark {

namespace {

using A = ast::AlterTableAction;

// The comment of a column, written as its COMMENT field or as a COMMENT
// constraint (MySQL's reader).
std::optional<std::string> column_comment(const ast::ColumnDef& column) {
  if (column.comment) return column.comment;
  for (const ast::ColumnConstraint& c : column.constraints) {
    if (const auto* comment = c.get_if<ast::ColumnConstraint::Comment>()) return comment->_0;
  }
  return std::nullopt;
}

// What a MODIFY's definition says beyond the column's name, type and
// comment, by the word the source wrote it with; nothing when it says no
// more.
std::optional<std::string> beyond_type(const ast::ColumnDef& column) {
  if (column.nullable) return *column.nullable ? "NULL" : "NOT NULL";
  if (column.default_) return "DEFAULT";
  if (column.auto_increment) return "AUTO_INCREMENT";
  if (column.primary_key) return "PRIMARY KEY";
  if (column.unique) return "UNIQUE";
  ast::ColumnDef plain;
  plain.name = column.name;
  plain.data_type = column.data_type;
  plain.comment = column.comment;
  plain.unsigned_ = column.unsigned_;
  for (const ast::ColumnConstraint& c : column.constraints) {
    if (c.is<ast::ColumnConstraint::Comment>()) plain.constraints.push_back(c);
  }
  for (const ast::ColumnConstraintKind kind : column.constraint_order) {
    if (kind == ast::ColumnConstraintKind::Comment) plain.constraint_order.push_back(kind);
  }
  if (!(plain == column)) return "a column option";
  return std::nullopt;
}

Error unsupported(std::string what, std::string_view dialect) {
  return refuse(std::move(what), std::string(dialect));
}

// Spark's ALTER COLUMN holds one change: the type.
A type_change(ast::Identifier name, ast::DataType type) {
  A::AlterColumn alter;
  alter.name = std::move(name);
  ast::AlterColumnAction::SetDataType set;
  set.data_type = std::move(type);
  alter.action = std::move(set);
  return A(std::move(alter));
}

Result<A> modify_in_form(A::ModifyColumn modify, ColumnChangeForm form, std::string_view dialect) {
  if (std::optional<std::string> more = beyond_type(modify.column))
    return unsupported("MODIFY COLUMN with " + *more, dialect);
  if (modify.position) return unsupported("MODIFY COLUMN with FIRST or AFTER", dialect);
  if (modify.if_exists) return unsupported("MODIFY COLUMN IF EXISTS", dialect);
  ast::ColumnDef& column = modify.column;
  if (form == ColumnChangeForm::ChangeColumn) {
    A::ChangeColumn change;
    change.old_name = column.name;
    change.new_name = std::move(column.name);
    change.data_type = std::move(column.data_type);
    change.comment = column_comment(column);
    return A(std::move(change));
  }
  if (column_comment(column)) return unsupported("MODIFY COLUMN with COMMENT", dialect);
  return type_change(std::move(column.name), std::move(column.data_type));
}

Result<A> change_in_form(A::ChangeColumn change, std::string_view dialect) {
  // Spark renames a column only by RENAME COLUMN, and changes its type and
  // its comment each in an ALTER COLUMN of its own.
  if (!word_equal(change.old_name.name, change.new_name.name) ||
      change.old_name.quoted != change.new_name.quoted)
    return unsupported("CHANGE COLUMN that renames the column", dialect);
  if (change.comment) return unsupported("CHANGE COLUMN with COMMENT", dialect);
  if (change.cascade) return unsupported("CHANGE COLUMN with CASCADE", dialect);
  if (!change.data_type) return unsupported("CHANGE COLUMN without a type", dialect);
  return type_change(std::move(change.new_name), std::move(*change.data_type));
}

}  // namespace

Result<Expression> column_changes_in_form(Expression node, ColumnChangeForm form, std::string_view dialect) {
  auto* alter = node.get_if<Kind::AlterTable>();
  if (alter == nullptr) return node;
  for (A& action : alter->actions) {
    if (auto* modify = action.get_if<A::ModifyColumn>()) {
      TW_TRY(action, modify_in_form(std::move(*modify), form, dialect));
    } else if (const auto* raw = action.get_if<A::Raw>();
               raw && (raw->sql.starts_with("CHANGE COLUMN ") || raw->sql.starts_with("MODIFY COLUMN "))) {
      // MySQL's change of a whole column definition, kept as its text.
      return unsupported(
          raw->sql.substr(0, 13) + " with NOT NULL, DEFAULT, a position or other column options", dialect);
    } else if (auto* change = action.get_if<A::ChangeColumn>();
               change && form == ColumnChangeForm::AlterColumn) {
      TW_TRY(action, change_in_form(std::move(*change), dialect));
    }
  }
  return node;
}

}  // namespace tarnwick::spark
