// The Databricks call rewrite: a generic call (a `Function` node) whose
// upper-cased name Databricks spells otherwise gets Databricks' name, its
// arguments in Databricks' order, or a node of its own. Its table is
// Spark's rows (spark/family_calls.h) plus Databricks' changes.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// `call` is a `Function` node; the result replaces it. Never fails.
Result<Expression> rewrite_databricks_function(Expression call);

}  // namespace tarnwick
