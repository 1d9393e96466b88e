// The rewrite of a dialect's one-row relation (HANA's DUMMY, Oracle's DUAL)
// for the other dialects, run over a whole tree before any other
// normalization.
#pragma once

#include <string_view>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// Rewrites `tree` in place for the relation `name`, which a refusal calls
// `label`; the first refusal in traversal order is returned (the caller
// drops the partly rewritten tree). Every level runs through the stack
// layer.
Status normalize_one_row_table(Expression& tree, std::string_view name, std::string_view label,
                               DialectType target);

}  // namespace tarnwick
