// MODIFY COLUMN (MySQL's whole new definition of a column) and CHANGE
// COLUMN in the Spark family's ALTER TABLE: Hive changes a column's type as
// CHANGE COLUMN a a <type>, Spark as ALTER COLUMN a TYPE <type>. What the
// target's form cannot hold (NOT NULL, DEFAULT, a constraint, a position,
// and for Spark a comment or a new name) is reported as unsupported in
// `dialect`.
#pragma once

#include <string_view>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick::spark {

enum class ColumnChangeForm : unsigned char {
  ChangeColumn,  // Hive: CHANGE COLUMN old new <type> [COMMENT]
  AlterColumn,   // Spark: ALTER COLUMN name TYPE <type>
};

// The ALTER TABLE `node` with its MODIFY and CHANGE actions in `form`;
// any other node or action comes back as it is.
Result<Expression> column_changes_in_form(Expression node, ColumnChangeForm form, std::string_view dialect);

}  // namespace tarnwick::spark
