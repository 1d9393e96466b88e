// Conditions on row values, which T-SQL lacks, as correlated EXISTS:
// (a, b) IN (SELECT x, y ...), (a, b) IN (VALUES ...) and
// (a, b) = (SELECT x, y ...) compare the elements one by one inside the
// subquery; NOT IN keeps its meaning for NULLs.
#pragma once

#include <optional>

#include "expressions/expression.h"
#include "expressions/nodes.h"

namespace tarnwick {

// The row conditions of `e` rewritten, where `e` stands as a condition or
// select-list item of a query whose columns are named by `source`;
// `changed` is set when a condition was rewritten.
Expression rewrite_row_conditions(Expression e, const std::optional<ast::Identifier>& source, bool inside_not,
                                  bool& changed);

// The name the columns of a select's one FROM item go by (its alias, or a
// table's name); nothing with joins or several items.
std::optional<ast::Identifier> single_source_name(const ast::Select& select);

}  // namespace tarnwick
