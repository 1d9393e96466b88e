// A SELECT split into an inner query and an outer query that reads it as a
// derived table, for the rewrites that must filter on a value the query
// computes (a window result): the outer select list names each output of
// the inner query, and the clauses that act on the finished rows (ORDER BY,
// the row limits, DISTINCT, the WITH clause) move to the outer query, so
// they act after the outer filter as they acted after the original one.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// Whether two identifiers name the same column: byte-equal when either is
// quoted, else equal with ASCII case folded.
bool same_column_name(const ast::Identifier& a, const ast::Identifier& b);

// The outer select list for `inner`: an aliased item gives a column of its
// alias, a column a column of its own name (without table), and any other
// item is given the name "_c{position}" in `inner` and read by it. None, and
// `inner` unchanged, when a `*` projection leaves the outputs unknown.
std::optional<std::vector<Expression>> name_query_outputs(ast::Select& inner);

// Moves the row-level clauses of `inner` to `outer`, whose select list is
// `outer_list` (from `name_query_outputs`): DISTINCT, the WITH clause, TOP,
// LIMIT, OFFSET and FETCH, and the ORDER BY, each of whose items reads an
// outer column: an ordinal or a column the outer list names stays; an item
// equal to a projection's expression reads that projection's name; any
// other item is computed in `inner` as "_o{n}" and read from there.
void move_row_clauses(ast::Select& inner, ast::Select& outer, const std::vector<Expression>& outer_list);

// `query` as a derived table aliased `alias` (unquoted; written with AS
// when `explicit_as`).
Expression derived_table(Expression query, std::string_view alias, bool explicit_as);

}  // namespace tarnwick
