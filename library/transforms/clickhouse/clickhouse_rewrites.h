// The pieces of the ClickHouse write-side transform (transform.cpp): the
// call rewrite by name, the aggregate rewrite, and the transform itself,
// which the call rewrite runs once more over an OR chain it builds.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// The whole per-node transform: one node whose children are rewritten.
Result<Expression> transform_for_clickhouse(Expression node);

// An IN node of a source whose IN set's NULL makes a miss NULL, written so
// that ClickHouse, whose IN leaves the NULLs out, gives the same (in_set_nulls.cpp).
Result<Expression> keep_in_set_nulls_for_clickhouse(Expression node);

// `call` is a `Function` node: ClickHouse's names (exact letter case),
// operator calls as operator nodes, variadic OR / AND / XOR as chains.
Result<Expression> rewrite_clickhouse_function(Expression call);

// `node` is an `AggregateFunction` node: other dialects' aggregate names as
// ClickHouse's, the string aggregates as arrayStringConcat(groupArray(x), sep),
// sep ',' when none is given (LISTAGG: '').
// What a call form cannot carry (FILTER, ORDER BY, LIMIT) is reported as
// unsupported; DISTINCT is kept.
Result<Expression> rewrite_clickhouse_aggregate(Expression node);

// `e` in parentheses when it is a call named xor (ASCII case folded).
Expression parenthesize_xor_call(Expression e);

}  // namespace tarnwick
