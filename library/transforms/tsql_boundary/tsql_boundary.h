// A rewrite at the border of the T-SQL family: T-SQL's
// ISNULL(JSON_QUERY(...), JSON_VALUE(...)) idiom read back as its JSON_QUERY.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// ISNULL(JSON_QUERY(...), JSON_VALUE(...)) becomes its first argument.
Expression unwrap_isnull_json_query(Expression node);

}  // namespace tarnwick
