// The JSON aggregates (JSON_ARRAYAGG, JSON_OBJECTAGG) in either spelling
// read into one shape, for the targets that write them with aggregates of
// their own: the gathered value (a key and a value for an object), the
// ORDER BY, the NULL clause and a FILTER of the call. What no such form
// keeps (RETURNING, STRICT, UNIQUE KEYS, an unknown NULL clause) is a
// refusal.
#pragma once

#include <optional>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

struct JsonAggregateReading {
  bool object = false;           // JSON_OBJECTAGG: args are the key and the value
  std::vector<Expression> args;  // the value, or the key and the value
  std::vector<ast::Ordered> order_by;
  // None where an array aggregate names no NULL clause; an object
  // aggregate without one keeps its NULL values.
  std::optional<ast::JsonNullHandling> nulls;
  std::optional<Expression> filter;
};

// True for the four JSON aggregate kinds.
bool is_json_aggregate(const Expression& e);

// The reading of `node`, one of the four kinds; its parts are moved out.
Result<JsonAggregateReading> read_json_aggregate(Expression& node, DialectType dialect);

// e IS NOT NULL; the conjunction of two filters, the first optional.
Expression not_null_test(Expression e);
Expression both_filters(std::optional<Expression> first, Expression second);

}  // namespace tarnwick
