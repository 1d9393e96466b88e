// JSON path texts between the forms dialects write them in: a JSONPath
// text ($.a.b[0], $['k']), a dotted path without root (a.b), its keys, and
// a PostgreSQL text-array path ({a,b,0}). Every conversion is total: what
// it cannot read is passed through or taken as one key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// The elements of a PostgreSQL text-array path, read as PostgreSQL reads an
// array literal: {a,"b,c"} -> a, b,c; { a } -> a, where {" a "} keeps its
// spaces; {} has none. An unquoted NULL element is no key: PostgreSQL's
// extraction at such a path is NULL (`has_null`; the element stands in
// `keys` as written). None when the text is not braced.
struct TextArrayPath {
  std::vector<std::string> keys;
  bool has_null = false;
};
std::optional<TextArrayPath> parse_text_array_path(std::string_view text);

}  // namespace tarnwick
