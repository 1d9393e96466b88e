// The built statement rewrites of transpiling that callers and tests use
// on their own; each is defined in the file of its registry row.
#pragma once

#include <string>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "generator/core/generator.h"

namespace tarnwick {

struct Dialect;
struct StatementContext;
struct TreeFacts;

// The dialect's own pipeline on one statement: the generation budget of the
// options' limits, then the rows of the dialect's pass list and per-node
// transform (passes/driver.cpp).
Result<Expression> run_dialect_transform(const Dialect& dialect, Expression statement,
                                         const TranspileOptions& options);

// DuckDB `//` for other dialects: a divisor guarded by NULLIF(d, 0), and a
// true division where an operand is not an integer.
Result<Expression> rewrite_duckdb_integer_division(Expression statement, DialectType write);
// FILTER (WHERE ...) of aggregates for T-SQL-like targets: the engine with
// the aggregate-filter callback.
Result<Expression> rewrite_aggregate_filters(Expression statement);
// The `range` column of a top-level FROM range(...) in the projections.
Expression rewrite_range_projections(Expression statement);
// DISTINCT ON of a SELECT node as a row number, in the target's NULL order;
// any other node comes back untouched.
Result<Expression> rewrite_distinct_on_node(Expression node, const StatementContext& context);
// ORDER BY / OFFSET rules of T-SQL-like targets.
// Known `facts` of the tree spare the read for work where they settle it.
Result<Expression> rewrite_tsql_order_by_offsets(Expression statement, const TreeFacts* facts = nullptr);
// Layout fixes of pretty Snowflake output.
std::string touch_up_snowflake_pretty_output(std::string text);
// SELECT json_array_elements(x) [AS name] alone -> SELECT value [AS name]
// FROM OPENJSON(x).
Expression rewrite_json_array_elements_select(Expression statement);

}  // namespace tarnwick
