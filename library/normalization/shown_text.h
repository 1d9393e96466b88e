// Whether an operand shows, by its form alone, that its value is a text:
// the one test the rules share that treat such an operand otherwise than
// a column or a parameter, whose type is not known where they run.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// A string literal; a call that gives a text wherever it is read (a
// concatenation, a case, trim, pad, substring or replace call, printf or
// FORMAT, CHAR, HEX, QUOTE, GROUP_CONCAT); a cast to a text type; the MIN or
// MAX of such a text, the LEAD, LAG, FIRST_VALUE or LAST_VALUE of one, or a
// window over one; or a COALESCE, NULLIF, CASE or
// IF choosing between such texts and NULLs, at least one of them a text.
bool operand_shows_text(const Expression& e);

}  // namespace tarnwick
