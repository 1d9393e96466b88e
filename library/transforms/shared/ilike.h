// ILIKE for targets without it: LIKE over the lower-cased operands.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// An `ILike` node as a `Like` of LOWER(left) and LOWER(right); the escape
// and the quantifier stay, the recorded type goes. A quantified list of
// patterns becomes one LIKE a pattern joined by OR (ANY, SOME) or AND (ALL),
// in parentheses.
Expression ilike_as_lower_like(Expression ilike);

}  // namespace tarnwick
