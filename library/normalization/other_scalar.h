// The second half of the scalar normalizer: BigQuery-style calls (DIV,
// SAFE_DIVIDE, STRUCT, DATE_ADD, ...) rewritten into the form whose meaning
// the target keeps, handed back as a plain call, or refused.
#pragma once

#include <string>
#include <string_view>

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

// A date pattern in pattern letters (yyyy-MM-dd HH:mm:ss) as a strftime
// format (%Y-%m-%d %H:%M:%S): whole tokens, longest first, left to right.
std::string date_pattern_to_strftime(std::string_view pattern);

}  // namespace tarnwick
