// Leaving out the CTEs that a query does not read, for callers that read
// only the query's own outputs: none of the work of preparing them is done.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// Leaves out the CTEs of the WITH of a query (a SELECT or a set operation,
// through parentheses) that neither the query nor a CTE it reads, at any
// remove, reads; the CTEs kept have their own WITH treated the same way. A
// table read anywhere under the same name keeps a CTE, whatever its
// qualifier or case, and a CTE whose body is no query (a scalar, a
// data-changing statement, the expression form) is always kept, as is a
// WITH with a SEARCH or CYCLE clause. Other statements stay as they are. A
// failure that only a CTE left out would give is no longer found.
void drop_unread_ctes(Expression& query);

}  // namespace tarnwick
