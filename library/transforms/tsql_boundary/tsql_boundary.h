// Rewrites at the border of the T-SQL family: COUNT written for T-SQL or
// Fabric as COUNT_BIG (COUNT's INT result overflows where other engines
// count in 64 bits), and T-SQL's ISNULL(JSON_QUERY(...), JSON_VALUE(...))
// idiom read back as its JSON_QUERY.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// A `Count` becomes the aggregate call COUNT_BIG with the same argument,
// DISTINCT and FILTER; other nodes are returned as they are.
Expression count_to_count_big(Expression node);

// ISNULL(JSON_QUERY(...), JSON_VALUE(...)) becomes its first argument.
Expression unwrap_isnull_json_query(Expression node);

}  // namespace tarnwick
