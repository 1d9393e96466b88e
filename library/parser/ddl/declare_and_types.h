// DECLARE and CREATE TYPE.
#pragma once

#include <optional>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;

// The declarations after DECLARE; none when not even one item is read.
Result<std::optional<Expression>> parse_declare_statement(Parser& p);
// CREATE TYPE, with the cursor on TYPE.
Result<Expression> parse_create_type(Parser& p);

}  // namespace tarnwick
