// The statement row the grouping-construct passes share: every SELECT of a
// statement where a read of the tree finds a GROUP BY holding a CUBE, ROLLUP
// or GROUPING SETS (transforms/grouping/grouping_sets.h,
// `groups_by_construct`), handed to the pass's node callback.
#pragma once

#include "error.h"
#include "expressions/expression.h"
#include "transforms/pass_row.h"

namespace tarnwick {

// The statement untouched where no SELECT groups by a construct; else each
// SELECT handed to `node` bottom-up.
Result<Expression> rewrite_selects_grouping_by_construct(Expression statement, const StatementContext& c,
                                                         NodeFn node);

}  // namespace tarnwick
