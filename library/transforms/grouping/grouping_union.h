// GROUP BY with grouping sets for targets without them: a UNION ALL of one
// GROUP BY per grouping set (the expansion of grouping_sets.h), where each
// branch writes NULL for the grouped expressions its set leaves out (outside
// aggregates, whose arguments are still the rows' values) and GROUPING(x,
// ...) as the number its set gives. HAVING stays in every branch, as it
// filters each set's groups. The branch of the empty set aggregates all rows
// and so gives its one row even over no rows; without an aggregate of its
// own it reads that row from a derived table that counts the rows. The clauses on
// the finished rows (ORDER BY, limits, DISTINCT, WITH) move to an outer
// query over the union (query_wrap.h); without them the union is read as
// SELECT * FROM (...) AS _tarnwick_grouping, so that it stays one operand
// wherever the query stood.
//
// A construct written as such is rewritten wherever it stands; a trailing
// WITH ROLLUP / WITH CUBE marker (the construct over the items before it,
// which a target with that spelling writes) only beside a GROUPING call or
// an ORDER BY (which MariaDB refuses beside WITH ROLLUP). A
// query the union cannot carry (a window or `*` in its select
// list, a GROUPING of an ungrouped expression, WITH TOTALS) is left as it
// is, for the target check to report.
#pragma once

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// The engine callback: a SELECT as above, any other node as it came.
// Fails only past the bound of the expansion.
Result<Expression> grouping_sets_as_union(Expression node, DialectType write);

}  // namespace tarnwick
