// PostgreSQL's format(fmt, args...) with a literal format string of %s
// placeholders, written as CONCAT of its pieces for targets without format();
// every other use is refused with the reason.
#pragma once

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// A call named format becomes CONCAT('lit', arg, ...) (a single literal
// piece stays a literal, a single argument gets '' as second argument);
// fails with "PostgreSQL format() (<reason>)" for `write`.
Result<Expression> format_to_concat_callback(DialectType write, Expression node);

}  // namespace tarnwick
