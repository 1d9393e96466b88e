// Join elimination: a LEFT join whose joined source the rest of its SELECT
// never reads is removed, but only when it cannot multiply rows: the joined
// side must be provably unique on the columns its condition matches (a
// derived table grouped by, or DISTINCT over, exactly those columns). A
// table without a known key is never removed. SELECTs are found by their
// place in the tree.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

Expression eliminate_joins(Expression statement);

}  // namespace tarnwick
