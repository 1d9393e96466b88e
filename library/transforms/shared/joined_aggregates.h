// The string aggregates that a target writes as a join of collected values
// (ARRAY_JOIN of an array aggregate, CONCAT_WS over COLLECT_LIST): the join
// of an empty collection is '', where GROUP_CONCAT, STRING_AGG and LISTAGG
// give NULL for a group without a value that is not NULL.
#pragma once

#include <optional>

#include "expressions/expression.h"

namespace tarnwick {

// CASE WHEN COUNT(value) = 0 THEN NULL ELSE joined END, the COUNT with the
// aggregate's FILTER: COUNT counts the values that are not NULL, which are
// the values collected (with or without DISTINCT, it is 0 exactly when
// nothing is collected).
Expression null_without_values(Expression joined, const Expression& value,
                               const std::optional<Expression>& filter);

// A window function over a CASE of aggregates, as the guard above makes of
// an aggregate that stood under OVER: each aggregate inside takes the
// window's OVER and the CASE takes the window's place. A window over
// anything else, or with KEEP, comes back as it is.
Expression spread_window_over_aggregates(Expression window);

}  // namespace tarnwick
