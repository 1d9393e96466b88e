// Grouped PERCENTILE_CONT / PERCENTILE_DISC for targets that know them only
// as window functions (T-SQL, Fabric): a grouped SELECT whose projections are
// grouping expressions and percentiles becomes SELECT DISTINCT over
// percentiles partitioned by the grouping expressions, or, when a grouping
// expression is not projected, a DISTINCT derived table that carries every
// grouping expression under a generated name (so that no two groups merge)
// and an outer query that selects the projections under their own names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The engine callback: rewrites a `Select` node, returns any other node as
// it came.
Result<Expression> rewrite_grouped_percentile_select(Expression node);

// `PERCENTILE_x(f) WITHIN GROUP (ORDER BY k)` as the window function
// `... OVER (PARTITION BY <group_by>)`; none for any other expression.
std::optional<Expression> percentile_to_partitioned_window(const Expression& e,
                                                           const std::vector<Expression>& group_by);

// The name a projection gives its output column, when it gives one.
std::optional<ast::Identifier> projection_output_identifier(const Expression& e);
// `table.column`, both unquoted.
Expression make_alias_qualified_column(const ast::Identifier& table, const ast::Identifier& column);
// The name under which a FROM item or joined table is known, appended to
// `names` when it has one.
void push_from_item_name(const Expression& item, std::vector<std::string>& names);
// `base`, else base_2, base_3, ...: the first that no name of `names`
// equals (ASCII case ignored); appended to `names`.
std::string claim_unique_name(std::vector<std::string>& names, std::string_view base);

}  // namespace tarnwick
