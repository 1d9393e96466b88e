// A date plus or less a count of days, for a target that adds only an
// INTEGER to a DATE where the source's counts may be another type (a BIGINT
// count or length, a double of a number call): a count not shown to be an
// INTEGER (a whole number literal, a column, a cast to an integer type of
// four bytes or fewer, arithmetic of these) is cast to INTEGER, which holds
// every count the source could add. Shared by the rows of each pair.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

struct StatementContext;

Result<Expression> cast_date_day_count(Expression node, const StatementContext& c);

}  // namespace tarnwick
