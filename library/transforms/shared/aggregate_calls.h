// Aggregates that the parser reads into node kinds of their own (STRING_AGG,
// LISTAGG, GROUP_CONCAT, STDDEV, APPROX_COUNT_DISTINCT ...), turned into the
// aggregate call of their SQL name. A target whose rewrite matches aggregate
// calls by their upper-cased name then serves both forms with one table.
#pragma once

#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// A `GroupConcat`, `StringAgg` or `ListAgg` node as the `AggregateFunction`
// GROUP_CONCAT / STRING_AGG / LISTAGG over the value and, when given, the
// separator, keeping DISTINCT, FILTER, ORDER BY and LIMIT. A LISTAGG overflow
// clause or length bound, which no call form holds, is `Unsupported` in
// `dialect`. Any other node comes back unchanged.
Result<Expression> string_aggregate_as_call(Expression node, std::string_view dialect);

// The aggregate record of a kind such as `Stddev` as the `AggregateFunction`
// `name`(this), keeping DISTINCT, FILTER, ORDER BY, LIMIT and IGNORE NULLS.
// A HAVING MAX / MIN bound, which no call form holds, is `Unsupported` in
// `dialect`.
Result<Expression> aggregate_record_as_call(std::string_view name, ast::AggFunc record,
                                            std::string_view dialect);

}  // namespace tarnwick
