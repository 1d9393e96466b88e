// Removal of the ONLY flag from table references (FROM ONLY t), for write
// dialects that have no such keyword.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// The node callback: clears the flag of a `Table` node; never fails.
Expression clear_table_only_callback(Expression node);

// Runs the callback over `statement` through the transform engine.
Result<Expression> clear_table_only(Expression statement);

}  // namespace tarnwick
