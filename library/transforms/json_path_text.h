// JSON path texts between the forms dialects write them in: a JSONPath
// text ($.a.b[0], $['k']), a dotted path without root (a.b), its keys, and
// a PostgreSQL text-array path ({a,b,0}). Every conversion is total: what
// it cannot read is passed through or taken as one key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// One step of a JSONPath text: `.name`, `."name"`, `[...]`, or a name that
// no dot opens (at the start, or after another step).
struct JsonPathStep {
  enum class Kind : std::uint8_t {
    Name,        // the characters up to the next '.' or '['
    QuotedName,  // the characters between the quotes, escapes as written
    Bracket,     // the bracket's content up to its first unquoted ']', quote characters dropped
  };
  Kind kind = Kind::Name;
  bool dotted = false;    // a Name opened by '.'
  bool quoted = false;    // a Bracket with a quoted part
  bool closed = true;     // a QuotedName's closing quote or a Bracket's ']' is there
  std::string_view name;  // Name, QuotedName
  std::string content;    // Bracket
};

// The reader of the steps of a JSONPath text, for every caller: each takes
// from a step what it reads and refuses what it does not.
class JsonPathSteps {
 public:
  // The steps after a leading "$", if there is one.
  explicit JsonPathSteps(std::string_view path);
  // Whether the text starts with "$".
  bool rooted() const { return rooted_; }
  // Reads the next step into `step`; false at the end of the text.
  bool next(JsonPathStep& step);

 private:
  std::string_view path_;
  std::size_t pos_ = 0;
  bool rooted_ = false;
};

// "$.a" -> "a"; "$" and "$." -> ""; other texts unchanged.
std::string_view strip_json_path_root(std::string_view text);
// "[*]" removed, ".." folded to ".", trailing dots dropped: a[*].b. -> a.b.
std::string simplify_json_path_text(std::string_view text);
// $.a.b[0] -> a, b, 0; $['x.y'][*].z -> x.y, z; $."a.b" -> a.b (the
// escapes \" \\ \/ \b \f \n \r \t of a quoted name read, any other kept).
std::vector<std::string> parse_json_path_keys(std::string_view text);
// Bracketed keys that were quoted written as ."key"; [*] and [n] kept.
std::string quote_bracket_keys(std::string_view text);
// ["k"] written as ['k'].
std::string single_quote_bracket_keys(std::string_view text);
// [n] (digits, when allowed), .name, or ."key" with \ and " escaped.
void append_json_path_segment(std::string& path, std::string_view key, bool index_allowed);
// A path or a single key as a JSONPath text: $.name, $[3], $."a b".
std::string text_to_json_path(std::string_view text, bool digits_as_index);
// Whether a text is a JSON path as it stands: '$...', or 'lax $...' / 'strict $...'
// in any case, blanks around it ignored.
bool reads_as_json_path(std::string_view text);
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
// An element of a PostgreSQL text-array path, quoted when its text would be
// read otherwise (empty, NULL, or holding a brace, comma, quote, backslash or
// blank).
void append_text_array_element(std::string& out, std::string_view text);

// The steps of a SQLite JSON path text, which starts at $: a label runs to
// the next '.' or '[' and names the key of its text ('$.*' is the member
// "*"), a quoted label ends at the next '"' (no escapes), [N] is a position
// and [#-N] the N-th from the end (`key` holds N). None for any other step
// ([*], [#], an empty label) or text.
struct SqlitePathStep {
  std::string key;
  bool position = false;
  bool from_end = false;
};
std::optional<std::vector<SqlitePathStep>> sqlite_json_path_steps(std::string_view path);

}  // namespace tarnwick
