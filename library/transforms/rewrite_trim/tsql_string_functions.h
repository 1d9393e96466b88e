// PostgreSQL string operations written for T-SQL and Fabric: text casts of
// string literals dropped where T-SQL wants a plain literal (trim
// characters, TRANSLATE lists, LIKE patterns), like_escape(...) as LIKE ...
// ESCAPE, SUBSTRING without a length given the largest one, TRANSLATE's lists
// made equally long (T-SQL refuses lists of different lengths), and the
// one-sided TRIMs as LTRIM / RTRIM calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick {

// The node callback of the string-function rewrite (`Like`, `ILike`,
// `Function`, `Substring`, `Trim`, `Translate`).
Expression rewrite_postgres_string_functions_for_tsql(Expression node);

// The node callback of the TRIM position rewrite (`Trim`).
Expression rewrite_trim_positions_for_tsql(Expression node);

// 'x'::text, CAST(CAST('x' AS TEXT) AS VARCHAR) and the like become the
// literal; parentheses around such a literal stay.
Expression strip_text_casts(Expression e);

// The text of a string literal, through parentheses, aliases and casts to
// text types.
std::optional<std::string_view> string_literal_text(const Expression& e);

bool is_text_type(const ast::DataType& type);
bool is_numeric_type(const ast::DataType& type);

// TRANSLATE over texts: each character of `input` found in `from` is
// replaced by the character at the same place in `to`, or deleted when `to`
// is shorter.
std::string translate_text(std::string_view input, std::string_view from, std::string_view to);

}  // namespace tarnwick
