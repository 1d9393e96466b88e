// The lint checks of one statement: columns neither grouped nor aggregated,
// aggregates and window functions where they are not allowed, and a few
// style findings (SELECT *, DISTINCT with ORDER BY, LIMIT without ORDER BY).
#pragma once

#include "dialect_type.h"
#include "expressions/expression.h"
#include "schema/validation_schema.h"
#include "validation/diagnostic.h"

namespace tarnwick {

// The findings for every SELECT of the statement, in pre-order; `schema`
// (optional) gives the tables' columns and primary keys.
Diagnostics lint_statement(const Expression& statement, DialectType dialect, const ValidationSchema* schema);

}  // namespace tarnwick
