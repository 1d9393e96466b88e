// Steps of the rewrite passes: the aliasing of bare columns in derived
// tables, and STRUCT field names in arrays. (The OR / AND combiners are
// tree/build.h.)
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// Gives every bare column of the select list of an aliased derived table
// (without column list, without `*` in its select list) an alias of its own
// name, in every query reached through set operations, subqueries, CTE
// queries, FROM items, joins, select-list items and WHERE conditions that
// are queries. True when a column was given an alias; `aliased`, when
// given, is raised by the number of columns given one.
bool alias_bare_columns_in_derived_tables(Expression& query, std::size_t* aliased = nullptr);

// Replaces each `Column` of the select list by `column AS name`; true when
// there was one.
bool alias_bare_columns(ast::Select& select);

// For [STRUCT(1 AS a, 2 AS b), STRUCT(3, 4), ...]: a new list whose later
// unnamed STRUCTs of the same width get the first one's field names; none
// when there is nothing to name.
std::optional<std::vector<Expression>> propagate_struct_field_names(const std::vector<Expression>& elements);

}  // namespace tarnwick
