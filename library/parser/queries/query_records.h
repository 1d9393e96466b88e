// Result records of the query readers that carry node records (kept apart
// from query.h so that callers that do not need them skip the record
// headers).
#pragma once

#include <optional>
#include <string>

#include "expressions/expression.h"
#include "expressions/nodes/common/fetch.h"
#include "expressions/nodes/common/limit.h"
#include "expressions/nodes/common/qualify.h"
#include "expressions/nodes/ordering.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/records_fwd.h"
#include "parser/queries/query.h"

namespace tarnwick {

// A window-frame bound and its PRECEDING / FOLLOWING word as written.
struct FrameBound {
  ast::WindowFrameBound bound;
  std::optional<std::string> side_text;
};

// ORDER BY, LIMIT (or FETCH) and OFFSET taken from a set operation's right
// operand.
struct TrailingModifiers {
  std::optional<ast::OrderBy> order_by;
  std::optional<Expression> limit;
  std::optional<Expression> offset;
};

// The row-limiting clauses after a query; `limit` and `fetch` are never
// both present.
struct LimitOffsetFetch {
  std::optional<ast::Limit> limit;
  std::optional<ast::Offset> offset;
  std::optional<ast::Fetch> fetch;
};

}  // namespace tarnwick
