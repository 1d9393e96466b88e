// ClickHouse's date calls by their camel-case names (toDate, toYear,
// toMonth, toStartOfMonth, ...), which reach another target as plain calls:
// the portable tree of each, for the targets that have no such names.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// The tree of the call `upper_name(args)` (its name upper-cased):
// TODATE(x) is CAST(x AS DATE), TODATETIME(x) CAST(x AS TIMESTAMP),
// TOYEAR(x) EXTRACT(YEAR FROM x), and so TOQUARTER, TOMONTH, TODAYOFMONTH,
// TOHOUR and TOMINUTE their parts;
// TOSTARTOFMONTH(x) the month's first day as a DATE; nothing for any
// other name or argument count (the args are then left as they were).
std::optional<Expression> clickhouse_date_call(std::string_view upper_name, std::vector<Expression>& args);

}  // namespace tarnwick
