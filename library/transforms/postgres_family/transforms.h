// The per-node transforms of RisingWave, CockroachDB and Materialize: calls
// of other dialects under PostgreSQL-style names (STRPOS, STRING_AGG,
// TO_CHAR, COALESCE), COUNT_IF as a SUM over CASE, TRY_CAST as CAST.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// Each takes one node whose children are already rewritten and returns its
// replacement; nodes no rule handles come back unchanged. A call whose
// arguments the target's function has no place for (a start position of
// STRPOS, STRFTIME's modifiers) is an `Unsupported` error.
Result<Expression> transform_for_risingwave(Expression node);
Result<Expression> transform_for_cockroachdb(Expression node);
Result<Expression> transform_for_materialize(Expression node);

}  // namespace tarnwick
