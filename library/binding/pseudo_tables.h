// Pseudo-table qualifiers: in INSERT ... ON CONFLICT the name `excluded`
// stands for the row proposed for insertion, in an OUTPUT clause `inserted`
// and `deleted` stand for the new and the old row. Schema validation checks
// column references against the schema's tables, so it first rewrites such
// qualifiers to the statement's target table.
#pragma once

#include <string>
#include <vector>

#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// Rewrites, in place, the qualifier of every column under `node` whose
// qualifier equals one of `names` (ASCII case-insensitively) to `target`
// (its name, quoting and comments; the replaced qualifier's span is kept).
// Inside a SELECT, a name that is also a source of that SELECT's scope
// stops being rewritten there and below. Never fails; any depth is handled.
void replace_pseudo_table_qualifiers(Expression& node, const std::vector<std::string>& names,
                                     const ast::Identifier& target);

// The same rewrite applied to each direct child of `node`, in slot order.
void replace_children_pseudo_table_qualifiers(Expression& node, const std::vector<std::string>& names,
                                              const ast::Identifier& target);

}  // namespace tarnwick
