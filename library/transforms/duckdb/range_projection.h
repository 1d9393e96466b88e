// The row index of a query over the table function range(...): the form
// (ROW_NUMBER() OVER (...) - 1) % n in a projection item becomes range % n,
// the column the table function provides.
#pragma once

#include <span>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// One projection item, rewritten through aliases, CASE branches,
// parentheses and the left operands of - and >=.
Expression replace_row_number_index(Expression e);

// Whether every expression of `sought` equals an item of `list` (an alias
// in the list compared by what it names).
bool all_found_in(std::span<const Expression> sought, const std::vector<Expression>& list);

}  // namespace tarnwick
