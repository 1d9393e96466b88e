// ALTER TABLE: the statement frame (target, options and the action list),
// one action, and the readers that other ALTER statements share: the
// ALTER COLUMN action (also ALTER VIEW) and the SYSTEM_VERSIONING and
// DATA_DELETION options.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

class Parser;

// ALTER [ICEBERG] TABLE with the cursor on TABLE: the table, ON CLUSTER, a
// PARTITION spec, the actions with ALGORITHM / LOCK / WITH CHECK, and the
// ClickHouse SETTINGS list. `table_modifier` is "ICEBERG" or none.
Result<Expression> parse_alter_table_statement(Parser& p, std::optional<std::string> table_modifier);
// RENAME TABLE a TO b from RENAME, `start` the statement's first token.
Result<Expression> parse_rename_table_statement(Parser& p, std::size_t start);

// One action of ALTER TABLE at the cursor. The comma between two actions is
// never consumed.
Result<ast::AlterTableAction> parse_alter_table(Parser& p);

// What follows ALTER [COLUMN] name: SET DATA TYPE / TYPE ... USING, SET or
// DROP DEFAULT, SET or DROP NOT NULL, SET VISIBLE / INVISIBLE, COMMENT.
Result<ast::AlterColumnAction> parse_alter_column_action(Parser& p);

// SYSTEM_VERSIONING = ON (...) | OFF, cursor on the word.
Result<Expression> parse_system_versioning_property(Parser& p);
// DATA_DELETION = ON | OFF (...), cursor on the word.
Result<Expression> parse_data_deletion_property(Parser& p);
// A retention value: an optional number and a unit word ("6 MONTHS").
Result<Expression> parse_retention_period(Parser& p);

}  // namespace tarnwick
