// PERCENTILE_CONT / PERCENTILE_DISC of a query without GROUP BY for targets
// that know them only as window functions (MariaDB): each percentile becomes
// `... OVER ()` in a derived table, and the outer query takes MIN of each, so
// that the query still returns one row (NULL when no row matches).
#pragma once

#include <string_view>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// The engine callback: rewrites a `Select` whose every projection is a
// percentile; a `Select` that projects a percentile in any other shape is
// reported as unsupported in `target`; any other node comes back as it came.
Result<Expression> rewrite_ungrouped_percentile_select(Expression node, std::string_view target);

// A percentile aggregate as written in a select list: a WITHIN GROUP call
// of PERCENTILE_CONT / PERCENTILE_DISC, or their own nodes.
bool is_within_group_percentile(const Expression& e);

}  // namespace tarnwick
