// The named sources of a SELECT as lineage reads them: its FROM items, the
// sources of its joins that put out columns (not SEMI or ANTI joins) and its
// LATERAL VIEWs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expressions/expression.h"
#include "expressions/records_fwd.h"
#include "scope/from_sources.h"

namespace tarnwick {

// Each named source of the SELECT, in FROM, JOIN, LATERAL VIEW order.
std::vector<FromSourceInfo> select_source_entries(const ast::Select& select);

// A column named `column` qualified by a copy of `table` (none: unqualified).
Expression make_lineage_column(const std::string& column, const ast::Identifier* table);

// Whether a select-list item is a star (`*`, `t.*`).
bool is_star_projection(const Expression& item);

}  // namespace tarnwick
