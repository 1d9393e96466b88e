// TO_DATE, TO_TIMESTAMP and TO_CHAR with a literal format in the Oracle
// notation, for T-SQL: the parse and format nodes with a strftime format;
// a format that is no literal or has no T-SQL mapping keeps the call.
#pragma once

#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// Each takes the call's two arguments x and fmt.
Expression to_date_with_format(std::vector<Expression> args);
Expression to_timestamp_with_format(std::vector<Expression> args);
Expression to_char_with_format(std::vector<Expression> args);

}  // namespace tarnwick
