// INSERT, MERGE and the other DML readers shared with the query parser.
#pragma once

#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;

// The items of one parenthesised VALUES row, up to but not including `)`:
// DEFAULT becomes a `Var` "DEFAULT"; other items are expressions, possibly
// with an alias.
Result<std::vector<Expression>> parse_values_row_items(Parser& p);

}  // namespace tarnwick
