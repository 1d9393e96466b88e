// SQL/JSON constructors that carry a RETURNING type, and the node callback
// that hands them to the rewrite of a target without one.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// Whether `node` is a JSON_OBJECT, JSON_OBJECTAGG, JSON_ARRAY or
// JSON_ARRAYAGG constructor whose RETURNING type is present.
bool has_json_returning(const Expression& node);

// The rewrite such a constructor is handed to (the JSON normalization's
// `rewrite_json_returning`: it lives above the transforms, so it is passed
// in).
using JsonReturningRewrite = Result<Expression> (*)(Expression);

// Node callback of a transform-engine run: a constructor with a RETURNING
// type gives `rewrite` of it; every other node comes back unchanged.
Result<Expression> json_returning_callback(Expression node, JsonReturningRewrite rewrite);

}  // namespace tarnwick
