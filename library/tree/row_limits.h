// Builders of the row-limit and ordering clauses of a SELECT, apart from
// build.h: most builders' users never touch the query clauses, and a field
// of `Limit` or `Fetch` should rebuild only the code that does.
#pragma once

#include <optional>

#include "expressions/expression.h"
#include "expressions/nodes/common/fetch.h"
#include "expressions/nodes/common/limit.h"
#include "expressions/nodes/ordering.h"

namespace tarnwick {

// ------------------------------------------------------------ row limits
// A row limit as the `limit` and `fetch` slots of a SELECT hold it: a
// `Limit` node gives its record, a `Fetch` node its record, any other
// expression a new LIMIT of that count (not PERCENT, no comments).
struct LimitAndFetch {
  std::optional<ast::Limit> limit;
  std::optional<ast::Fetch> fetch;
};
LimitAndFetch limit_and_fetch_parts(std::optional<Expression> limit);
// The clause ORDER BY (SELECT NULL): an ordering without a meaningful key.
ast::OrderBy from_select_null();

}  // namespace tarnwick
