// The unit argument of date calls such as DATEADD(unit, n, d) and
// DATEDIFF(unit, a, b), brought into one form: the parser leaves the unit as
// the source wrote it (a bare word read as a column, an identifier, a
// variable-like token); the target writes an identifier as a keyword.
#pragma once

#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// The list with its first element, when it is a Var, an unqualified Column
// or an Identifier, replaced by an unpositioned Identifier of the upper-cased
// (full Unicode) name; a column's or identifier's quoting and trailing
// comments are kept. Other first elements (a qualified column, a string, an
// expression) and every other element stay as they are.
std::vector<Expression> normalize_unit_argument(std::vector<Expression> args);

}  // namespace tarnwick
