// Whole-statement rewrites of statement transpiling, and the dialect rewrite
// pipeline that it runs for the read and the write dialect.
#pragma once

#include <string>

#include "dialects/mod.h"
#include "error.h"
#include "expressions/expression.h"
#include "generator/core/generator.h"

namespace tarnwick {

// The dialect's own rewrites: the generation budget of the options' limits,
// the dialect's pass list, then its per-node transform on every node that
// records no source dialect and is no schema-qualified call.
Result<Expression> run_dialect_transform(const Dialect& dialect, Expression statement,
                                         const TranspileOptions& options);

// DuckDB `//` for other dialects: a divisor guarded by NULLIF(d, 0), and a
// true division where an operand is not an integer.
Result<Expression> rewrite_duckdb_integer_division(Expression statement, DialectType write);
// FILTER (WHERE ...) of aggregates for T-SQL-like targets.
Result<Expression> rewrite_aggregate_filters(Expression statement);
// The `range` column of a top-level FROM range(...) in the projections.
Expression rewrite_range_projections(Expression statement);
// ORDER BY / OFFSET rules of T-SQL-like targets.
Result<Expression> rewrite_tsql_order_by_offsets(Expression statement);
// Layout fixes of pretty Snowflake output.
std::string touch_up_snowflake_pretty_output(std::string text);
// SELECT json_array_elements(x) [AS name] alone -> SELECT value [AS name]
// FROM OPENJSON(x).
Expression rewrite_json_array_elements_select(Expression statement);

}  // namespace tarnwick
