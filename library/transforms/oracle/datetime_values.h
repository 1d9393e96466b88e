// Whether an expression is a date-time value to Oracle: TRUNC(x) of such a
// value truncates to the day, so the Oracle transform writes it TRUNC(x, 'DD').
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// CURRENT_DATE / CURRENT_TIME / CURRENT_TIMESTAMP / LOCALTIMESTAMP, and the
// calls SYSDATE, SYSTIMESTAMP, TO_DATE and TO_TIMESTAMP (any arguments).
bool is_oracle_datetime_expression(const Expression& e);

}  // namespace tarnwick
