// LATERAL joins written for T-SQL: CROSS APPLY and OUTER APPLY, which take
// no ON condition (a real condition moves into a wrapping SELECT), and
// comma-separated FROM items next to a lateral item or an APPLY made
// explicit joins.
#pragma once

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"

namespace tarnwick {

// The join as an APPLY when it joins a lateral item (or is a LATERAL join);
// fails only with the error of the rewrite of its condition.
Result<Expression> lateral_join_as_apply(ast::Join join);
// Whether `lateral_join_as_apply` rewrites the join (it gives any other
// back as it came).
bool join_is_lateral(const ast::Join& join);
// FROM a, b, ... as a first source and CROSS joins (CROSS APPLY for a
// lateral item) where one of the later items is lateral or a join is an
// APPLY; any other select is left as it came.
void comma_sources_as_joins(ast::Select& select);
// Whether `comma_sources_as_joins` rewrites the select.
bool comma_sources_become_joins(const ast::Select& select);

}  // namespace tarnwick
