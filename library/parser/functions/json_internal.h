// The form readers of the SQL/JSON calls, shared by the files of this
// folder; each is entered after the opening parenthesis and consumes the
// closing one.
#pragma once

#include "error.h"
#include "expressions/expression.h"
#include "parser/functions/json.h"

namespace tarnwick {

class Parser;

Result<Expression> json_object_form(Parser& p);
Result<Expression> json_array_form(Parser& p);
Result<Expression> json_objectagg_form(Parser& p);
Result<Expression> json_arrayagg_form(Parser& p);
Result<Expression> json_table_form(Parser& p);

}  // namespace tarnwick
