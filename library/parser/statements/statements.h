// The statement keyword dispatch: every statement that the statement body
// does not read itself (queries, hints, parenthesised statements).
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;

// The statement for the current leading keyword. Until the utility and DDL
// statements are in place, a statement that no reader claims is read as an
// expression statement with an optional alias.
Result<Expression> parse_keyword_statement(Parser& p);
// Trailing DISTRIBUTE BY, SORT BY, CLUSTER BY and ORDER BY clauses after a
// parenthesised query.
Result<Expression> parse_query_modifiers(Parser& p, Expression query);

}  // namespace tarnwick
