// The value text of a table property (a key/value option of CREATE TABLE)
// read back as one expression: a string, a number, ARRAY[...] of strings,
// or a name.
#pragma once

#include <string_view>

#include "expressions/expression.h"

namespace tarnwick {

// 'ORC' -> the string ORC ('a''b' -> a'b); 42 and 1.5 -> numbers;
// ARRAY['a', 'b'] -> ARRAY('a', 'b'); a plain word -> an identifier; any
// other text -> a string, so that no text is written back as SQL code.
// Never fails.
Expression parse_property_value_text(std::string_view text);

}  // namespace tarnwick
