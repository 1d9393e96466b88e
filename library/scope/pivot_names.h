// The names of a PIVOT's output columns: one rule for the resolver, which
// lists a pivot's columns, and for lineage, which traces them back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// The name a PIVOT value (or an UNPIVOT INTO column) gives its output
// columns: a literal's text (a number names its columns by its digits, as
// the engines do), an identifier's or a column's name, an alias, a
// variable's text; through PivotAlias wrappers to the alias and through a
// tuple to its first element. None for an empty tuple and for other kinds.
std::optional<std::string> pivot_value_name(const Expression& value);

// The aggregations that name a PIVOT's outputs: its USING list when there
// is one, else its aggregation list.
const std::vector<Expression>& pivot_aggregations(const ast::Pivot& pivot);

// The output names of a PIVOT, for each named value of its IN lists (in
// order) one per aggregation (in order): value_alias for an aliased
// aggregation; value_sql, the aggregation's default SQL text lower-cased,
// when there are two or more (the value alone when it cannot be written);
// else the value alone. Empty when there is no aggregation.
std::vector<std::string> pivot_output_names(const ast::Pivot& pivot);

}  // namespace tarnwick
