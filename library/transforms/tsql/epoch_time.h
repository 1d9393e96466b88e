// Seconds (or a fraction of them) since the Unix epoch as a T-SQL
// DATETIME2: T-SQL has no epoch conversion, so the count is added to the
// epoch with DATEADD.
#pragma once

#include <cstdint>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/conversion_functions.h"

namespace tarnwick {

// DATEADD(SECOND, x, CAST('1970-01-01' AS DATETIME2)) for a scale of 0 (or
// none); for milli-, micro- and nanoseconds the whole seconds and the rest
// are added apart, since DATEADD takes an INT. Other scales and a time zone
// are refused.
Result<Expression> unix_to_time_as_dateadd(ast::UnixToTime u);

// DATEADD(unit, count % per_second, DATEADD(SECOND, count / per_second,
// epoch)): a count of `unit`s since `epoch` added as whole seconds and the
// rest, each of which fits DATEADD's INT. Division and remainder truncate
// alike, so the sum is the count for negative counts too.
Expression dateadd_seconds_and_rest(Expression count, std::int64_t per_second, std::string_view unit,
                                    Expression epoch);

}  // namespace tarnwick
