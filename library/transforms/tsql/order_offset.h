// The shapes of ORDER BY and OFFSET that T-SQL-like targets accept: OFFSET
// only after an ORDER BY, and an ORDER BY inside a derived table or a
// nested set operation only together with a row limit.
#pragma once

#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// Whether an OFFSET skips nothing: NULL, or a whole number literal of value
// zero ("0", "00", "+0", "-0").
bool is_zero_offset(const Expression& e);

// Whether a SELECT orders its rows without LIMIT, FETCH, TOP, OFFSET or
// FOR XML / FOR JSON, and whether the callback below edits it.
bool orders_without_row_limit(const ast::Select& s);
bool select_needs_offset_order(const ast::Select& s);

// Every OFFSET gets an ORDER BY (ORDER BY (SELECT NULL)), or is dropped when
// it is zero and no FETCH follows; a SELECT with an ORDER BY but no row
// limit gets OFFSET 0 ROWS. `changed` is set when the node was edited.
Expression offset_order_callback(Expression node, bool& changed);

// A set operation without LIMIT and OFFSET loses its ORDER BY; `changed` is
// set when it had one.
Expression nested_set_order_callback(Expression node, bool& changed);

}  // namespace tarnwick
