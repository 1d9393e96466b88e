// Boolean aggregates for T-SQL, which has no boolean values: all rows true
// and any row true as MIN / MAX over a CASE mapping the condition to 1 and 0,
// cast to BIT; rows the FILTER condition leaves out fall to NULL.
#pragma once

#include <optional>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// CAST(name(CASE WHEN c1 THEN 1 WHEN c2 THEN 0 ELSE NULL END) AS BIT), with
// c1 = x and c2 = NOT x, each under `filter AND` when a filter is given;
// `name` is MIN for the AND family and MAX for the OR family.
Result<Expression> boolean_aggregate_as_bit(Expression x, std::optional<Expression> filter,
                                            std::string_view name);

}  // namespace tarnwick
