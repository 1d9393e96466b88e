// Generic function calls written for Snowflake, recognised by their
// upper-cased name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick::snowflake {

// The Snowflake form of a call: a new name, adjusted arguments or a node of
// its own kind; a call it does not know, or whose arguments do not fit,
// comes back as the same call (without its position, qualified name, ON
// ERROR clause and inferred type).
Expression rewrite_snowflake_function(Expression call);

// A JSON path text as GET_PATH reads it: ':' steps as '.', and a single key
// that is not a plain identifier in brackets and double quotes.
std::string json_path_to_snowflake(std::string_view path);

}  // namespace tarnwick::snowflake
