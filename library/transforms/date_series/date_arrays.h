// Date series unnested in FROM (UNNEST(GENERATE_DATE_ARRAY(start, end,
// step)), UNNEST of a generated series) for targets without a series
// function: each becomes a derived table over a generated recursive CTE
// whose anchor row is the start date and whose recursive step adds the step
// interval until the end date is passed.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// Rewrites a root SELECT (the FROM items and joins of the root and of the
// queries of its CTEs); any other root comes back as it came. A step that is
// not a fixed interval of a number and a unit is refused for `dialect`.
// With `lifted`, set when a series was lifted (else the root came back as
// it came).
Result<Expression> lift_generated_date_arrays(Expression root, DialectType dialect, bool* lifted = nullptr);

// The bounds and step of a generated series: a GenerateSeries node with both
// bounds, or a GENERATE_SERIES call of two or three arguments as some
// readers leave it; none for anything else. The pointers borrow from
// `series`; `step` is null when there is none.
struct SeriesBounds {
  const Expression* start;
  const Expression* end;
  const Expression* step;
};
std::optional<SeriesBounds> series_bounds(const Expression& series);

// Whether a generated series (as `series_bounds` reads it) is known to be no
// date series: it steps by a number, by a clock unit (hours and smaller), or
// has no step and a number for a bound. Any other series is read as dates;
// what is no series is not a number or clock series.
bool is_number_or_clock_series(const Expression& series);

// An output of a select list without its alias.
const Expression& unaliased_output(const Expression& output);

// The position of the one series among a select list's outputs (aliased or
// not); none when there is no series, or when another output could change
// with the rows: a second series, an aggregate or a window in it.
std::optional<std::size_t> lone_series_output(const std::vector<Expression>& outputs);

}  // namespace tarnwick
