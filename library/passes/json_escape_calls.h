// The JSON text calls whose \u escapes are given the source's letter case
// (transforms/json_escape_case.h), for the write-side rows of each way.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// `node` as written with its lettered escapes in upper (or lower) case when
// it is a TO_JSON of an operand, or a JSON_QUOTE of one argument, that
// `needs` picks; any other node is handed back as it is. TO_JSON stays a
// JSON value (its text cast back to JSON); JSON_QUOTE stays a text.
Expression json_calls_in_escape_case(Expression node, bool upper, bool (*needs)(const Expression&));

}  // namespace tarnwick
