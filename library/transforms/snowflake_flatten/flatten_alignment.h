// LATERAL FLATTEN calls in the projections of a query bound for Snowflake,
// which cannot evaluate a table function in its select list: each such
// projection picks its element by position from FROM-clause joins, one
// position series over the longest array and one FLATTEN per array, lined
// up by a WHERE condition (rows beyond the end of a shorter array pair with
// its last position, the others with NULL).
#pragma once

#include <string>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/columns_constraints.h"

namespace tarnwick {

// The names a position-picking expression reads: the position series (table
// and position column) and one array's FLATTEN (table, position column,
// element column).
struct PositionZipNames {
  std::string series_table;
  std::string series_position;
  std::string array_table;
  std::string array_position;
  std::string element;
};

// A LATERAL FLATTEN(...) as IFF(series.pos = array.pos, array.element, NULL),
// with FLATTEN's six output names as column aliases when it has none.
ast::Lateral flatten_lateral_to_position_zip(ast::Lateral lateral, const PositionZipNames& names);

// Rewrites a root SELECT; any other root comes back as it came. A projection
// whose FLATTEN calls read different arrays cannot be lined up with one
// array's positions and is refused for `dialect`.
Result<Expression> align_flatten_projections_root(Expression root, DialectType dialect);

}  // namespace tarnwick
