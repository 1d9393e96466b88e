// SHOW statements: the kind words as one text, and the optional LIKE, IN,
// STARTS WITH, LIMIT, FROM, WHERE and WITH PRIVILEGES clauses.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;

// SHOW ..., with the cursor on SHOW.
Result<Expression> parse_show_statement(Parser& p);

}  // namespace tarnwick
