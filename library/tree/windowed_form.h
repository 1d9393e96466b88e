// A window call over an expression of aggregates (a rewrite wrote the form
// of one aggregate where the call stood): each aggregate of the form takes
// the window, and the form stands where the window call stood.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// `window_call`, a WindowFunction, as its form with the window given to
// each AggregateFunction of it (not below one: an aggregate's own operands
// are kept as they are).
Expression window_each_aggregate(Expression window_call);

}  // namespace tarnwick
