// The day intervals of the Doris rewrites, also written by the StarRocks
// rewrites.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// INTERVAL amount DAY.
Expression make_day_interval(Expression amount);

}  // namespace tarnwick
