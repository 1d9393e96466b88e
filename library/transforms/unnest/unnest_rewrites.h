// Rewrites of array sources between the dialect families: POSEXPLODE for
// DuckDB, UNNEST items as EXPLODE and LATERAL VIEW for the Hive family, the
// UNNEST habits of BigQuery input (named values, comma-joined UNNEST, arrays
// of STRUCTs), UNNEST aliases for the Presto family, date series unnested in
// FROM for PostgreSQL and doubled parentheses around VALUES.
//
// The statement rewrites take the statement root; the node rewrites are
// callbacks of the transform engine and change `Select` nodes only (and the
// array literals, for the STRUCT names). Each returns its input unchanged
// when it has nothing to do.
#pragma once

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// EXPLODE / POSEXPLODE in the select list of a root SELECT, for BigQuery
// and the Presto family: a position series cross-joined with one UNNEST per
// exploded array, lined up by a WHERE condition, so that arrays of different
// lengths give as many rows as the longest one, padded with NULL. The other
// clauses of the query stay as they are. EXPLODE_OUTER and POSEXPLODE_OUTER,
// which keep a row for an empty array, are refused for `dialect`.
Result<Expression> explode_projection_to_unnest(Expression statement, DialectType dialect);

// SELECT POSEXPLODE(arr) AS (p, v): the pair GENERATE_SUBSCRIPTS(arr, 1) - 1
// AS p, UNNEST(arr) AS v, in the select list and, as a derived table, in the
// FROM list of a root SELECT.
Expression posexplode_to_generate_subscripts(Expression statement);
// Whether the rewrite above has a POSEXPLODE item of a root SELECT to
// rewrite (without one it hands the statement back as it came).
bool holds_posexplode_items(const Expression& statement);

// The UNNEST items of a SELECT as EXPLODE / INLINE(ARRAYS_ZIP(...)) calls:
// the first FROM item in place, later FROM items and inner or cross joins
// as LATERAL VIEWs. An inner join's condition moves into WHERE, and
// WITH OFFSET becomes POSEXPLODE; an ordinality column (1-based) that no
// generator gives is refused for `target`.
Result<Expression> unnest_to_explode_and_lateral_views(Expression node, DialectType target);

// BigQuery input: `UNNEST(arr) AS x` names the value, so the alias becomes
// the column alias of a generated table alias (_t0, _t1, ...), and UNNEST
// items after the first FROM item become CROSS JOINs. (A zero-based
// WITH OFFSET column that the target counts from one is moved by the pass
// convert_unnest_position_base, or reported by the generator.)
Expression bigquery_unnest_from_items(Expression node);
// BigQuery input for DuckDB: an UNNEST over an array of STRUCTs becomes
// (SELECT UNNEST(arr, max_depth => 2)), so that the fields become columns.
Expression unnest_struct_arrays_in_from(Expression node);
// BigQuery input: later STRUCTs of an array literal take the field names of
// the first.
Expression name_struct_fields_in_arrays(Expression node);
// BigQuery input: `FROM t, UNNEST(t.arr) AS x` as `FROM t CROSS JOIN UNNEST(...)`.
Expression comma_unnest_to_cross_join(Expression node);
// BigQuery input for Redshift: `UNNEST(t.arr) AS x` as the path `t.arr AS x`.
Expression unnest_alias_to_navigation_path(Expression node);

// PostgreSQL and Redshift input for the Presto family: `JOIN unnest(arr) AS
// t` names the value t, written there as `AS _u(t)`.
Expression unnest_alias_to_column_alias(Expression node);

// A FROM item UNNEST(<date series>) as the derived table
// (SELECT CAST(value AS DATE) FROM GENERATE_SERIES(...) AS _t(value))
// AS _unnested_generate_series.
Expression unnest_generate_series_in_from(Expression node);

// SELECT CAST(value AS DATE) FROM <series> AS _t(value), the value named
// `value_name` when given (null: unnamed): the rows of a series, read as
// dates unless it is a number or clock series.
Expression series_rows_select(Expression series, const ast::Identifier* value_name);

// BigQuery input for PostgreSQL: a series that stands for an array value
// (GENERATE_DATE_ARRAY, GENERATE_ARRAY outside UNNEST), which PostgreSQL's
// GENERATE_SERIES would return as rows, as ARRAY(<series_rows_select>).
Expression series_values_as_arrays(Expression statement);

// One level of doubled parentheses around a VALUES item of the root
// SELECT's FROM list removed.
Expression unwrap_values_parentheses(Expression statement);

}  // namespace tarnwick
