// GENERATE_DATE_ARRAY(start, end[, step]) written for Snowflake, which has no
// such function: a number sequence built with FLATTEN over
// ARRAY_GENERATE_RANGE, each date computed from it with DATEADD. Handled as a
// CROSS JOIN source (UNNEST(...) AS d), as a FROM item (UNNEST(...) AS t(d))
// and under ARRAY_SIZE; elsewhere the call stays.
#pragma once

#include <optional>
#include <string>

#include "expressions/expression.h"

namespace tarnwick {

// The node callback (`Select` and `ArraySize` nodes).
Expression rewrite_generate_date_array_for_snowflake(Expression node);

// The step of the call read as (unit word, quantity): "DAY" and 1 without a
// step; none for a step that is no interval of a whole positive quantity and
// a unit word.
struct DateArrayStep {
  std::string unit;
  std::uint64_t quantity = 1;
};
std::optional<DateArrayStep> date_array_step(const Expression* step);

}  // namespace tarnwick
