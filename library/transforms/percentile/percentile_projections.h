// Percentiles beside other projections of a query without GROUP BY, for the
// targets whose percentile rewrite takes a query that projects percentiles
// only: each percentile projection becomes a scalar subquery, the rewrite of
// a copy of the query that projects just that percentile, and the other
// projections stay. The outer query keeps FROM, joins and WHERE when another
// projection holds an aggregate (so it still returns its one row), and drops
// them otherwise (its projections are then constants and subqueries).
#pragma once

#include <optional>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// The rewrite of a copy of the query that projects one percentile; its
// errors are the caller's refusals.
using OnePercentileRewrite = Result<Expression> (*)(Expression select, std::string_view target);

// Whether a query that projects percentiles only is split too (for a
// rewrite that takes one percentile), or left to a rewrite that takes them
// all.
enum class Split : bool { Always, BesideOthers };

// The split query, or none when `node` is not an ungrouped SELECT of at
// least two projections that projects a percentile (possibly aliased) and,
// for `BesideOthers`, something else:
// GROUP BY, HAVING, DISTINCT, windows, clauses on the result row, or a
// percentile nested in a larger projection leave it as it is.
Result<std::optional<Expression>> split_percentile_projections(const Expression& node,
                                                               std::string_view target,
                                                               OnePercentileRewrite rewrite, Split when);

}  // namespace tarnwick
