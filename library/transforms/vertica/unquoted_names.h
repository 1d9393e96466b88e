// Vertica's unit words and other bare names in upper case.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// An unquoted identifier, or an unqualified column with an unquoted name,
// gets its name upper-cased in place (ASCII letters only); every other node
// is left as it is.
void uppercase_unquoted_name(Expression& e);

}  // namespace tarnwick
