// Table constraints, index definitions and the table element list.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

class Parser;

// PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK, EXCLUDE (and ClickHouse ASSUME,
// DEFAULT ... FOR) with an optional name already read after CONSTRAINT.
Result<ast::TableConstraint> parse_table_constraint(Parser& p, std::optional<ast::Identifier> name);
// The key parts of an index, after its "(".
Result<std::vector<ast::IndexKeyPart>> parse_index_column(Parser& p);
// A NOT-level operand continued by AND (no OR, no XOR): a partition item.
Result<Expression> parse_conjunction(Parser& p);
// The options after a constraint or index body (never fails).
ast::ConstraintModifiers parse_constraint_modifiers(Parser& p);
// The columns and constraints of a table element list, after its "(" (the
// ")" is left for the caller).
Result<std::pair<std::vector<ast::ColumnDef>, std::vector<ast::TableConstraint>>> parse_table_elements(
    Parser& p);
// The element list of PARTITION OF, after its "(".
Result<std::pair<std::vector<ast::ColumnDef>, std::vector<ast::TableConstraint>>> parse_partition_of_elements(
    Parser& p);
// One constraint at the start of a column-list entry as a node; none when
// the entry starts no constraint.
Result<std::optional<Expression>> parse_list_column_constraint(Parser& p);
// PRIMARY KEY after its keywords: the column-list form as a PrimaryKey
// node, the bare form as a PrimaryKeyColumnConstraint. `empty_list_ok`
// accepts a missing list; `list_form` asks for the PrimaryKey node always.
Result<std::optional<Expression>> parse_primary_key_constraint(Parser& p, bool empty_list_ok, bool list_form);

}  // namespace tarnwick
