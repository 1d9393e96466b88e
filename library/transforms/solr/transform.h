// The write-side transform of Solr, where || is the logical OR.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// A `DPipe` as an `Or` of its operands (nested pipes included); any other
// node unchanged.
Result<Expression> transform_for_solr(Expression node);

}  // namespace tarnwick
