// What ClickHouse gives other SQL a meaning of only under two of its
// settings: the NULLs of an outer join's unmatched rows (join_use_nulls)
// and the NULL of an aggregate over no rows (aggregate_functions_null_for_
// empty). A query written for ClickHouse sets them in its own SETTINGS
// clause, on the SELECT that ends the statement; the check of the
// constructs reports what no query clause can carry.
#pragma once

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

inline constexpr std::string_view kClickHouseJoinNulls = "join_use_nulls";
inline constexpr std::string_view kClickHouseEmptyAggregates = "aggregate_functions_null_for_empty";

// A node that holds an outer join (LEFT, RIGHT, FULL, their NATURAL and
// ASOF forms): a SELECT, UPDATE or DELETE by its joins, or a join node.
bool clickhouse_outer_join(const Expression& node);

// An aggregate whose value over no rows ClickHouse gives as a value
// (0, nan, '') where other engines give NULL: not COUNT and its kin, nor
// an -OrNull call, nor (read from a dialect that keeps it so) MEDIAN.
bool clickhouse_empty_input_aggregate(const Expression& node, DialectType read);

// The SELECT whose SETTINGS clause a statement's settings go in, for them
// to hold for the whole statement: the statement itself, the last SELECT
// of a set operation at its top (ClickHouse reads the clause after it as
// the whole query's), the query of an INSERT ... SELECT the same way; none
// for another statement (UPDATE, DELETE, INSERT ... VALUES).
const ast::Select* clickhouse_settings_select(const Expression& statement);
ast::Select* clickhouse_settings_select(Expression& statement);

}  // namespace tarnwick
