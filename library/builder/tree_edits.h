// Tree edits of parsed queries: a new LIMIT, OFFSET or ORDER BY in place of
// the present one, and the names a query's projections show. A node that
// is no query comes back unchanged; only an OFFSET asked of a statement
// that changes rows (DELETE, UPDATE), which would touch other rows without
// it, fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

Expression set_query_limit(Expression tree, std::int64_t limit);
Result<Expression> set_query_offset(Expression tree, std::int64_t offset);
// The same for counts of the whole unsigned 64-bit range.
Expression set_query_limit_count(Expression tree, std::uint64_t limit);
Result<Expression> set_query_offset_count(Expression tree, std::uint64_t offset);

// Each item becomes an ORDER BY item (an `Ordered` node as it is, any other
// expression ascending) and the items replace the present ORDER BY.
Expression set_query_order_by(Expression tree, std::vector<Expression> items);

// The names a query's projections show, through set operations (their left
// branch) and subqueries: a column's name, an alias, "*" for a star; an
// unnamed projection gives no entry. Any other node gives none.
std::vector<std::string> projection_names(const Expression& query);

// The names of a query's output columns under the dialect, as the output
// column analysis names them ("*" where a star stands); where that analysis
// fails, the names its projections show. Never fails.
std::vector<std::string> output_name(const Expression& query, std::optional<DialectType> dialect);

}  // namespace tarnwick
