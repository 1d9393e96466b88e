// The Spark call rewrite: a generic call (a `Function` node) whose
// upper-cased name Spark spells otherwise gets Spark's name or is rebuilt
// from its functions and nodes; STRUCT fields get names. The calls are the
// rows of `kSparkCalls` (family_calls.h), Hive's plus Spark's changes. The
// Spark-family transforms call it for the calls they hand on.
#pragma once

#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// `call` is a `Function` node; the result replaces it. Fails only with an
// `Unsupported` error for a call Spark cannot express.
Result<Expression> rewrite_spark_function(Expression call);

// The arguments of a STRUCT call with every field named: aliases and stars
// as they are, an unqualified column by its name, any other value "col"
// followed by its position among all arguments (from 1).
std::vector<Expression> name_struct_fields(std::vector<Expression> args);

}  // namespace tarnwick
