// The date part of a DATE_PART call ('year', MONTH, dow ...) as the field of
// an EXTRACT, with the abbreviations the dialects accept.
#pragma once

#include <optional>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The field named by `part`: an identifier, a string literal, an unqualified
// column or a variable-like word, upper-cased (full Unicode) and looked up;
// a word not in the table gives `Custom` with the upper-cased word. Any
// other node (a qualified column, a number, a call) gives nothing.
std::optional<ast::DateTimeField> date_part_field(const Expression& part);

// DATE_PART(part, x) (`args`) as EXTRACT(part FROM x) where the part counts
// the same in every dialect's EXTRACT: YEAR, QUARTER, MONTH, DAY, HOUR and
// MINUTE (a week, a day of the week and the seconds with their fraction
// count otherwise from one dialect to the next). Nothing for any other
// part, or for other than two arguments; `args` is then left as it is.
std::optional<Expression> date_part_as_whole_unit_extract(std::vector<Expression>& args);

}  // namespace tarnwick
