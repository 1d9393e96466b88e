// The typed-part walk of the table-renaming pass.
//
// The renaming walk rewrites a node's expression children itself; this step
// then hands each of the node's typed parts (joins, FROM record, ordering
// items, table references, a cast's data type, a table's clause records) to
// the callback as a node of the part's own kind, once, and puts the result
// back. Only table references are walked further (their clause records
// first). A wrong kind coming back for a join, FROM or table is an internal
// error; for an ordering item or a clause record it is dropped silently.
#pragma once

#include "error.h"
#include "expressions/expression.h"
#include "transforms/engine.h"

namespace tarnwick {

namespace ast {
struct TableRef;
}

inline constexpr const char* kJoinTypeChanged = "Join transformation returned a different node type";
inline constexpr const char* kFromTypeChanged = "From transformation returned a different node type";
inline constexpr const char* kTableTypeChanged = "Table transformation returned a different node type";

Result<Expression> transform_table_references(Expression node, NodeCallback& callback);

// Wraps `table` as a `Table` node, runs transform_table_references on it and
// then the callback; the result must be a `Table` node.
Result<ast::TableRef> rename_tables_in_node(ast::TableRef table, NodeCallback& callback);

}  // namespace tarnwick
