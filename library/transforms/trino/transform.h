// The per-node rewrites of the Trino target (which Dune shares) and of the
// Athena target, whose rules are a subset of Trino's with one of its own.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// One node, its children already rewritten, as Trino writes it.
Result<Expression> rewrite_trino_node(Expression node);
// The same for Athena.
Result<Expression> rewrite_athena_node(Expression node);

}  // namespace tarnwick
