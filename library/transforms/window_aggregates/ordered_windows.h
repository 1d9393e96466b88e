// Ordered aggregates as windows over the whole frame, for targets that read
// no ORDER BY inside an aggregate call or have no call of the value at the
// row of an extreme (ordered_windows.cpp gives the shapes taken).
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// A SELECT whose ordered aggregates (the ordered string aggregates when
// `string_aggregates`, and ARG_MIN_NULLS_LAST / ARG_MAX_NULLS_LAST always)
// are each a window over the rows in their order; a query of another shape,
// or any other node, as it came.
Expression ordered_aggregates_as_windows(Expression node, bool string_aggregates);

}  // namespace tarnwick
