// Derived tables to CTEs: the derived tables standing as FROM items or join
// sources of the top-level SELECT move into its WITH clause under generated
// names ("_cte", "_cte_2", ...) that no name anywhere in the statement
// takes; each item becomes a reference to its CTE under the derived
// table's alias. Derived tables with the same query and column aliases
// share one CTE. A derived table that cannot stand on its own is left in
// place: a LATERAL one, and one with ORDER BY, LIMIT, OFFSET or another
// clause after its parentheses.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

Expression extract_subqueries_to_ctes(Expression statement);

}  // namespace tarnwick
