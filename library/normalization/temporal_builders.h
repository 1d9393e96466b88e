// Small temporal builders the collection rewrites use: a textual step such
// as '1 day' as an interval, CURRENT_TIMESTAMP bounds as plain timestamps,
// a call from a name and arguments, and the emptiness test of ARRAY_ANY.
#pragma once

#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

// '3 hours' as INTERVAL '3 HOURS' for the targets that read the unit inside
// the text, INTERVAL '3' HOUR for the others; any other expression, and a
// text that is not a whole count and a day-to-year unit, unchanged.
Expression interval_from_count_text(DialectType target, Expression e);
// CAST(e AS TIMESTAMP) for a CURRENT_TIMESTAMP bound where the target's
// series functions need a plain timestamp; e unchanged otherwise.
Expression cast_current_timestamp_for_dialect(DialectType target, Expression e);
// NAME(args...) with every other attribute empty.
Expression make_function_call(std::string_view name, std::vector<Expression> args);
// (NAME(a, extras...) = 0 OR NAME(f, extras...) <> 0), a and the extras
// copied against the run's budget.
Result<Expression> array_any_emptiness_test(const Expression& a, std::string_view name,
                                            const std::vector<Expression>& extras, Expression f,
                                            const NormalizationContext& c);

}  // namespace tarnwick
