// The DATE-typed form of an expression, for rewrites that compare or step
// dates built from their arguments.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// A new expression of type DATE built from a copy of `e`: a DATE literal as
// CAST('text' AS DATE), a cast to DATE as it is, anything else cast to DATE.
Expression cast_to_date(const Expression& e);

}  // namespace tarnwick
