// PostgreSQL's spelling of aggregates called by name, of data types, and the
// test of a JSON path that the arrow operator can take. The PostgreSQL and
// Redshift transforms and the PostgreSQL-family transforms call them.
#pragma once

#include <optional>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"

namespace tarnwick {

// SUM(CASE WHEN condition THEN 1 ELSE 0 END), with the given DISTINCT and
// FILTER on the SUM: COUNT_IF for targets without it.
Expression make_count_if_sum(Expression condition, bool distinct, std::optional<Expression> filter);

// VAR / VARIANCE / VARP / STDEV / STDEVP as the statistical aggregates,
// COUNT_IF as the count-if sum, LOGICAL_OR / LOGICAL_AND as BOOL_OR /
// BOOL_AND, GROUP_CONCAT as STRING_AGG (its DISTINCT, ORDER BY and FILTER
// kept, ',' as the separator when none is given), COLLECT_LIST / COLLECT_SET
// of one argument as ARRAY_AGG (DISTINCT for the set) filtered to the
// non-NULL values, an empty array where none is left. Any other aggregate, or a
// listed one without arguments, comes back unchanged.
Expression rewrite_postgres_aggregate(ast::AggregateFunction call);
// Whether `rewrite_postgres_aggregate` gives the call back as it came: no
// row names it, or it has no arguments.
bool postgres_aggregate_is_kept(const ast::AggregateFunction& call);

// The type as PostgreSQL spells it (TINYINT as SMALLINT, FLOAT as DOUBLE
// PRECISION or REAL, BLOB as BYTEA, INT8 / INT4 / INT2 / FLOAT8 / FLOAT4 as
// the built-in names), as a DataType node; an unsigned integer type is
// reported.
Result<Expression> map_postgres_data_type(ast::DataType type);
// Whether `map_postgres_data_type` spells the type anew or reports it (any
// other type it gives back as it came).
bool postgres_data_type_is_mapped(const ast::DataType& type);

// Whether a JSON extraction with this path can be written with -> / ->>: a
// JSON path node, a string literal, or an array index (a number literal,
// negative ones counting from the end).
bool is_json_arrow_path(const Expression& path);

}  // namespace tarnwick
