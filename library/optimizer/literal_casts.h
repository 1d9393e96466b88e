// String-literal cast removal: CAST('abc' AS VARCHAR) and CAST('abc' AS
// TEXT) become the literal 'abc' throughout the queries and expressions of
// a statement. A VARCHAR shorter than the literal stays: it cuts the text.
// Every node the rule rebuilds loses its inferred type.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

Expression remove_literal_string_casts(Expression e);

}  // namespace tarnwick
