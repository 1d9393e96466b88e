// JSON path arguments between the forms dialects write them in: a JSONPath
// string literal, a list of key arguments, and a PostgreSQL text-array path
// ({a,b,0}); the texts themselves are converted in transforms/json_path_text.
// Every conversion is total: what it cannot read is passed through or
// taken as one key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"
#include "transforms/json_path_text.h"

namespace tarnwick {

// A number literal; a signed 64-bit integer in its canonical form (+007 -> 7).
Expression number_literal_from_text(std::string_view text);
// A path argument as a JSONPath string literal; other expressions unchanged.
Expression normalize_json_path_argument(Expression e, bool text_array_paths, bool digits_as_index);
// Key arguments joined into one JSONPath string literal; the first key
// that is not a string or number literal is the result instead.
Expression json_path_from_keys(std::vector<Expression> keys);
// One path argument as key arguments (integers as number literals).
std::vector<Expression> json_path_argument_to_keys(Expression e, bool text_array);

}  // namespace tarnwick
