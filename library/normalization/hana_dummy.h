// The rewrite of HANA's DUMMY relation for the other dialects, run over a
// whole tree read as HANA before any other normalization.
#pragma once

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// Rewrites `tree` in place; the first refusal in traversal order is
// returned (the caller drops the partly rewritten tree). Every level runs
// through the stack layer.
Status normalize_hana_dummy(Expression& tree, bool dummy_shadowed, DialectType target);

}  // namespace tarnwick
