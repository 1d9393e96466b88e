// The SELECT view of an INSERT, UPDATE, DELETE or MERGE: a `Select` record
// that gathers the statement's expressions as projections and its target
// and source tables as the FROM clause, so that scopes, validation and type
// annotation can treat the statement's expressions as those of a query. The
// statement itself is only read.
#pragma once

#include <optional>

#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// The view of an `Insert` (RETURNING items and the ON CONFLICT node; FROM the
// target under the INSERT's alias), an `Update` (the SET values, then
// RETURNING; FROM the extra target tables and the FROM items, with the
// statement's joins, WHERE and ORDER BY), a `Delete` (RETURNING; FROM the
// USING tables, with WHERE and ORDER BY) or a `Merge` (the ON condition, the
// WHEN clauses and RETURNING; FROM the target and the source). For the first
// three the target table leads the FROM items unless an item is aliased by
// the target's own name, and the OUTPUT expressions follow the projections.
// None for every other node.
std::optional<ast::Select> statement_select_view(const Expression& statement);

// An `Alias` over a `Table` becomes that table carrying the alias; anything
// else comes back unchanged.
Expression alias_into_table(Expression expression);

}  // namespace tarnwick
