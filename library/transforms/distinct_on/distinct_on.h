// SELECT DISTINCT ON (keys) through a row number: the query becomes a
// derived table "_t" that numbers the rows of each key in the query's
// ordering as "_row_number", under an outer query that keeps row 1.
#pragma once

#include <cstdint>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// How the window's ordering places the NULLs of a descending key that has
// no NULLS option: as written (0), with NULLS FIRST (1), or first through a
// leading CASE WHEN key IS NULL THEN 1 ELSE 0 END DESC key (2), for the
// targets without NULLS FIRST.
enum class DistinctOnNulls : std::uint8_t { AsWritten = 0, NullsFirst = 1, NullKeyFirst = 2 };

// The node rewrite: a SELECT with a non-empty DISTINCT ON list is rewritten,
// every other node comes back unchanged. An ordering by a window value
// fails as unsupported in `dialect`. A query whose `*` projection leaves
// its outputs unknown is left as it is (the target check reports it).
Result<Expression> distinct_on_to_row_number(Expression node, DistinctOnNulls mode, DialectType dialect);

}  // namespace tarnwick
