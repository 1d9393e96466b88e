// The path of a variant extraction (x:a.b, x:[0]) as a JSONPath text.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// A string-literal path p as a new literal: p when it begins with "$", "$"
// and p when it begins with "[", else "$." and p (the empty text too). Any
// other path comes back as it is.
Expression variant_path_as_json_path(Expression path);

}  // namespace tarnwick
