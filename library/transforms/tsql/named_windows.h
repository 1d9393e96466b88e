// Ranking and offset window functions (ROW_NUMBER, RANK, LAG, ...) written
// for T-SQL carry no window frame; a reference to a named window whose
// definition has a frame takes that window's partitioning and ordering.
#pragma once

#include "expressions/expression.h"
#include "expressions/nodes.h"

namespace tarnwick {

// Over the select list, the ORDER BY items and QUALIFY of one select; the
// WINDOW clause stays. True when a window function was changed.
bool inline_named_windows(ast::Select& select);

}  // namespace tarnwick
