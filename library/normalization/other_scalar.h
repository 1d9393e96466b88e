// The second half of the scalar normalizer: BigQuery-style calls (DIV,
// SAFE_DIVIDE, STRUCT, DATE_ADD, ...) rewritten into the form whose meaning
// the target keeps, handed back as a plain call, or refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

// Rewrites one function call for `target`. A node that is not a call comes
// back unchanged; a call no arm rewrites comes back as the rebuilt call with
// its name as written. Refusals (Unsupported) happen only under `strict`.
Result<Expression> normalize_other_scalar_function(Expression node, DialectType source, DialectType target,
                                                   bool strict);
// The same within a normalization run: copies count against its budget.
Result<Expression> normalize_other_scalar_function(Expression node, const NormalizationContext& c);

// ROUND written for ClickHouse from its argument list (at least one
// argument): half-to-even modes become roundBankers; under strict, what
// ClickHouse would round otherwise (floats, unresolved inputs, other modes)
// is refused with a text naming BigQuery or Snowflake by `c.source`.
Result<Expression> normalize_round_for_clickhouse(std::vector<Expression> args,
                                                  const NormalizationContext& c);
// The same for a ROUND call or `Round` node; any other node unchanged.
Result<Expression> round_node_for_clickhouse(Expression node, const NormalizationContext& c);
// SAFE_DIVIDE(x, y) as the target's guarded quotient; for ClickHouse chosen
// by the operands' numeric kinds and refused under strict where the kind is
// decimal or unresolved.
Result<Expression> safe_divide_for_target(Expression x, Expression y, const NormalizationContext& c);

// A date pattern in pattern letters (yyyy-MM-dd HH:mm:ss) as a strftime
// format (%Y-%m-%d %H:%M:%S): whole tokens, longest first, left to right.
std::string date_pattern_to_strftime(std::string_view pattern);

}  // namespace tarnwick
