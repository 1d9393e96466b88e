// The per-node transform of the duckdb write dialect: the node kinds DuckDB
// lacks become its calls and operators, generic calls of other dialects get
// DuckDB's names or are rebuilt from its functions, data types and interval
// literals take DuckDB's spelling. Each step takes one node whose children
// are already rewritten and gives the node that takes its place, or an
// error; none walks the tree itself.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// The generic calls (`Function` nodes), matched by their name after
// Unicode upper-casing.
Result<Expression> rewrite_duckdb_function_call(Expression call);
// The aggregate calls kept under their written name (`AggregateFunction`).
Result<Expression> rewrite_duckdb_aggregate(Expression aggregate);
// A `DataType` node in DuckDB's spelling; never fails.
Expression map_duckdb_data_type(Expression type);
// INTERVAL '5 days' as INTERVAL '5' DAY; other intervals unchanged.
Expression normalize_duckdb_interval(Expression interval);
// An arrow JSON extraction in parentheses (DuckDB's arrows bind more loosely
// than comparisons and arithmetic); any other node unchanged.
Expression rewrite_arrow_json_extract(Expression e);
// Whether `rewrite_arrow_json_extract` puts `e` in parentheses.
bool is_arrow_json_extract(const Expression& e);

// Element-token date formats (YYYY-MM-DD HH24:MI:SS) as percent codes; the
// longest token wins where one begins another.
std::string convert_format_tokens(std::string_view text);
// The same on a string literal, refused where a token has no code there
// (the minutes of a zone offset not right after its hours); any other
// expression unchanged.
Result<Expression> convert_format_literal(Expression format);
// Percent codes DuckDB reads otherwise (%F, %T, %i) spelled out; a copy of
// any expression that is not a plain string literal.
Expression normalize_percent_format(const Expression& format);

// The SQL text of an expression written without a target dialect; none when
// it cannot be written.
std::optional<std::string> expression_sql_text(const Expression& e);
// The text standing for a call's random source, and whether it is a plain
// RANDOM(); none when a seed cannot be written.
std::optional<std::pair<std::string, bool>> random_source_text(const Expression& e);
// A filled template query parsed without dialect, as a subquery of its first
// statement; the parse runs through `grow_stack`, so how deep the calling
// rewrite stands does not matter.
Result<Expression> parse_template_query(std::string_view sql);

}  // namespace tarnwick
