// Names of output columns for T-SQL: `name = expression` items of a select
// list are aliases there, and every column of a CTE or an aliased derived
// table must have a name.
#pragma once

#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/common/with.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// Items `name = expression` (name an identifier or an unqualified column not
// starting with "@") become `expression AS name`; true when one did.
bool convert_equals_aliases(std::vector<Expression>& items);
// The items of a FROM-less select without a name of their own get one
// derived from the item (the first branch of a set operation); true when
// an item was named.
bool name_unnamed_output_columns(Expression& query);
// Whether `name_unnamed_output_columns` would name an item of `query`.
bool has_unnamed_output_columns(const Expression& query);
Expression name_cte_output_columns(ast::Cte cte);

}  // namespace tarnwick
