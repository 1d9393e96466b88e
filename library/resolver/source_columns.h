// The column lists of a scope's sources, derived without running the query:
// tables from the schema, queries from their select lists, and fixed rules
// for VALUES, UNNEST, table functions, PIVOT and UNPIVOT. Names come back
// as written; callers fold them. Only set operations can fail.
#pragma once

#include <optional>

#include "dialect_type.h"
#include "expressions/records_fwd.h"
#include "resolver/resolver.h"

namespace tarnwick {

// The columns of a registered source.
ColumnsOrError source_value_columns(const Resolver& resolver, const ScopeSource& source);

// The columns of a source node; never fails (a failure gives no columns).
// A table named like a visible CTE takes the CTE's columns.
ColumnList expression_source_columns(const Resolver& resolver, const Expression& node);

// The output names of a query (a set operation's come from its left side).
ColumnList query_output_names(const Resolver& resolver, const Expression& query);

// The output names of a set operation; `UnknownSetOperation` when a side is
// not a query whose names can be read.
ColumnsOrError set_operation_output_names(const Resolver& resolver, const Expression& query);

// The names a select list puts out: an alias's, a column's or an
// identifier's name, "*" for a star; other items are skipped.
ColumnList select_output_names(const ast::Select& select);

// postgresql names VALUES columns column1, column2, ..., snowflake
// COLUMN1, ...; the alias column names replace the first ones. Other
// dialects name them by the alias columns alone.
ColumnList values_column_names(const ast::Values& values, std::optional<DialectType> dialect);

}  // namespace tarnwick
