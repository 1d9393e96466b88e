// Snowflake's date and time part names: the many abbreviations Snowflake
// reads (YY, YRS, DOW, MSEC ...) brought to one canonical name, and unit
// arguments of calls turned into bare keywords.
#pragma once

#include <optional>
#include <string_view>

#include "expressions/expression.h"

namespace tarnwick::snowflake {

// The canonical part name of an abbreviation (compared after Unicode
// upper-casing, whole text); nothing for words it does not know, which
// includes most canonical names themselves (YEAR, DAY ...).
std::optional<std::string_view> canonical_date_part_name(std::string_view text);

// A unit argument as a keyword: an identifier, an unqualified column or a
// variable naming a known abbreviation becomes the canonical identifier; a
// string that holds a date-part word (an abbreviation or a canonical part
// name) becomes that word as an identifier. Anything else, and strings
// holding other text, come back as they are.
Expression date_part_to_identifier(Expression e);
// The same, leaving every string as it is.
Expression date_part_name_to_identifier(Expression e);

}  // namespace tarnwick::snowflake
