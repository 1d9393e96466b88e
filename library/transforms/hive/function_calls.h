// The Hive call rewrite: a generic call (a `Function` node) whose
// upper-cased name Hive spells otherwise gets Hive's name, its arguments in
// Hive's order, or a node of its own.
#pragma once

#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// `call` is a `Function` node; the result replaces it. Fails only with an
// `Unsupported` error for a call Hive cannot express.
Result<Expression> rewrite_hive_function(Expression call);

// A string aggregate for Hive, which has none: the values collected as
// text and joined by the separator, CONCAT_WS(separator,
// COLLECT_LIST(CAST(value AS STRING))). `args` holds the value first and
// the separator last (at least one argument; "" for LISTAGG and "," for
// the others when there is no separator).
Expression hive_string_aggregate(std::string_view upper_name, std::vector<Expression> args, bool distinct);

}  // namespace tarnwick
