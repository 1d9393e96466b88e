// JSON paths between the forms dialects write them in: a JSONPath text
// ($.a.b[0], $['k']), a dotted path without root (a.b), a list of key
// arguments, and a PostgreSQL text-array path ({a,b,0}). Every conversion
// is total: what it cannot read is passed through or taken as one key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// "$.a" -> "a"; "$" and "$." -> ""; other texts unchanged.
std::string_view strip_json_path_root(std::string_view text);
// "[*]" removed, ".." folded to ".", trailing dots dropped: a[*].b. -> a.b.
std::string simplify_json_path_text(std::string_view text);
// $.a.b[0] -> a, b, 0; $['x.y'][*].z -> x.y, z.
std::vector<std::string> parse_json_path_keys(std::string_view text);
// Bracketed keys that were quoted written as ."key"; [*] and [n] kept.
std::string quote_bracket_keys(std::string_view text);
// ["k"] written as ['k'].
std::string single_quote_bracket_keys(std::string_view text);
// [n] (digits, when allowed), .name, or ."key" with \ and " escaped.
void append_json_path_segment(std::string& path, std::string_view key, bool index_allowed);
// A path or a single key as a JSONPath text: $.name, $[3], $."a b".
std::string text_to_json_path(std::string_view text, bool digits_as_index);
// {a,"b,c"} -> a, b,c; none when the text is not braced.
std::optional<std::vector<std::string>> parse_text_array_path(std::string_view text);

// A number literal; a signed 64-bit integer in its canonical form (+007 -> 7).
Expression number_literal_from_text(std::string_view text);
// A path argument as a JSONPath string literal; other expressions unchanged.
Expression normalize_json_path_argument(Expression e, bool text_array_paths, bool digits_as_index);
// Key arguments joined into one JSONPath string literal; the first key
// that is not a string or number literal is the result instead.
Expression json_path_from_keys(std::vector<Expression> keys);
// One path argument as key arguments (integers as number literals).
std::vector<Expression> json_path_argument_to_keys(Expression e, bool text_array);
// JSONExtract(doc, keys..., 'Nullable(String)').
Expression clickhouse_json_extract_nullable_string(Expression doc, std::vector<Expression> keys);

}  // namespace tarnwick
