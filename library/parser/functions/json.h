// The SQL/JSON calls with an argument syntax of their own: JSON_QUERY,
// JSON_VALUE, JSON_EXTRACT, JSON_EXTRACT_SCALAR with their clause loop; the
// unary TO_JSON, JSON_KEYS, JSON_TYPE, PARSE_JSON, JSON_ARRAY_LENGTH; the
// constructors JSON_OBJECT, JSON_ARRAY, JSON_OBJECTAGG, JSON_ARRAYAGG; and
// JSON_TABLE with its COLUMNS clause.
#pragma once

#include <optional>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;

// Whether `upper` (an upper-case function name) is read by
// `parse_json_family_function`.
bool is_json_family_name(std::string_view upper);

// The call of one SQL/JSON function (cursor after the opening parenthesis;
// the closing one is consumed). `name` is the name as written, `upper` its
// upper-case form; none when `upper` is not a SQL/JSON name (nothing is
// consumed then).
Result<std::optional<Expression>> parse_json_function(Parser& p, std::string_view name,
                                                      std::string_view upper);

// The same for a name known to be one of the fourteen SQL/JSON names.
Result<Expression> parse_json_family_function(Parser& p, std::string_view name, std::string_view upper);

// COLUMNS (...) of JSON_TABLE under one depth step; none when the word
// COLUMNS does not stand at the cursor.
Result<std::optional<Expression>> parse_json_table_columns_guarded(Parser& p);

}  // namespace tarnwick
