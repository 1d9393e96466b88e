// Date series unnested in FROM (UNNEST(GENERATE_DATE_ARRAY(start, end,
// step)), UNNEST of a generated series) for targets without a series
// function: each becomes a derived table over a generated recursive CTE
// whose anchor row is the start date and whose recursive step adds the step
// interval until the end date is passed.
#pragma once

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// Rewrites a root SELECT (the FROM items and joins of the root and of the
// queries of its CTEs); any other root comes back as it came. A step that is
// not a fixed interval of a number and a unit is refused for `dialect`.
Result<Expression> lift_generated_date_arrays(Expression root, DialectType dialect);

// Whether a GenerateSeries is known to be no date series: it steps by a
// number, by a clock unit (hours and smaller), or has no step and a number
// for a bound. Any other series is read as dates.
bool is_number_or_clock_series(const Expression& series);

}  // namespace tarnwick
