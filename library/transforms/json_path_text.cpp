/*
 * Cuts path texts into steps or elements and writes them back in other forms. Two readers carry
 * the JSONPath work: read_bracket takes one bracket, and JsonPathSteps walks a whole path, calling
 * read_bracket for its bracket steps. The key list is built on the walker, while
 * quote_bracket_keys calls read_bracket directly and copies the rest. text_to_json_path chooses
 * between that rewriter and append_json_path_segment, which writes a single key. The PostgreSQL
 * array reader and the SQLite step reader scan on their own, and the SQLite one refuses an
 * unclosed quote or bracket that read_bracket accepts.
 */
#include "transforms/json_path_text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "parser/core/core.h"
#include "text.h"

namespace tarnwick {

namespace {

// A key written bare after a dot: it starts with a letter or underscore
// (a member name such as 12 is not a JSONPath identifier).
bool is_identifier_text(std::string_view s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s) {
    const char l = fold_lower(c);
    if (!((l >= 'a' && l <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// The content of the bracket that opens at text[open]: up to the first
// unquoted "]" (consumed) or the end; quote characters dropped.
struct Bracket {
  std::string content;
  bool quoted = false;
  bool closed = false;   // the "]" is there
  std::size_t next = 0;  // the position after the bracket
};
// Quoted and bare parts are joined into one content, and a backslash has no special meaning:
// ['a]b'] gives a]b.
Bracket read_bracket(std::string_view text, std::size_t open) {
  Bracket b;
  std::size_t i = open + 1;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ']') {
      ++i;
      b.closed = true;
      break;
    }
    if (c == '\'' || c == '"') {
      b.quoted = true;
      const auto close = text.find(c, i + 1);
      // An unclosed quote takes the rest of the text; the loop then ends without meeting a "]", so
      // `closed` stays false.
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      b.content.append(text.substr(i + 1, end - i - 1));
      i = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    b.content.push_back(c);
    ++i;
  }
  b.next = i;
  return b;
}

// ."key" with backslashes and double quotes escaped.
void append_quoted_member(std::string& out, std::string_view key) {
  out += ".\"";
  for (char c : key) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
}

// The position of the first '.' or '[' from `from`, or the end.
std::size_t name_end(std::string_view text, std::size_t from) {
  const std::size_t end = text.find_first_of(".[", from);
  return end == std::string_view::npos ? text.size() : end;
}

// The letters of a JSON string's one-character escapes, and the characters
// they stand for.
constexpr char kEscapeLetters[] = "\"\\/bfnrt";
// Matched by index with the letters above: a letter added there needs its character at the same
// place here.
constexpr char kEscapedCharacters[] = "\"\\/\b\f\n\r\t";

// A quoted name's characters with the escapes of a JSON string read; an
// escape of another character (\u among them) is kept as written.
std::string unescape_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A backslash that ends the name has nothing to escape and is kept.
    if (name[i] != '\\' || i + 1 == name.size()) {
      out.push_back(name[i]);
      continue;
    }
    const char c = name[++i];
    const std::size_t k = std::string_view(kEscapeLetters).find(c);
    if (k == std::string_view::npos) {
      out.push_back('\\');
      out.push_back(c);
    } else {
      out.push_back(kEscapedCharacters[k]);
    }
  }
  return out;
}

}  // namespace

JsonPathSteps::JsonPathSteps(std::string_view path) : path_(path) {
  rooted_ = path.starts_with('$');
  pos_ = rooted_ ? 1 : 0;
}

// Every call that returns true moves pos_ forward by at least one character, so a loop over next()
// ends on malformed text too. The step's `name` is a view into the path text, which must outlive
// it.
bool JsonPathSteps::next(JsonPathStep& step) {
  if (pos_ >= path_.size()) return false;
  // Callers reuse one step object, so the reset keeps the content and flags of an earlier bracket
  // out of this step.
  step = JsonPathStep{};
  const char c = path_[pos_];
  if (c == '[') {
    Bracket b = read_bracket(path_, pos_);
    step.kind = JsonPathStep::Kind::Bracket;
    step.content = std::move(b.content);
    step.quoted = b.quoted;
    step.closed = b.closed;
    pos_ = b.next;
    return true;
  }
  if (c == '.' && pos_ + 1 < path_.size() && path_[pos_ + 1] == '"') {
    // Up to the first quote that no backslash escapes.
    std::size_t i = pos_ + 2;
    while (i < path_.size() && path_[i] != '"') i += path_[i] == '\\' ? 2 : 1;
    // A backslash as the last character carries i one past the end; without this the closed test
    // and pos_ would work from a position outside the text.
    i = std::min(i, path_.size());
    step.kind = JsonPathStep::Kind::QuotedName;
    step.name = path_.substr(pos_ + 2, i - pos_ - 2);
    step.closed = i < path_.size();
    pos_ = step.closed ? i + 1 : i;
    return true;
  }
  // A name without a dot arises after a bracket or quoted name, as b in ['a']b, or right after the
  // root, as a in $a.
  step.dotted = c == '.';
  const std::size_t start = step.dotted ? pos_ + 1 : pos_;
  const std::size_t end = name_end(path_, start);
  step.name = path_.substr(start, end - start);
  pos_ = end;
  return true;
}

std::string_view strip_json_path_root(std::string_view text) {
  if (text.starts_with("$.")) return text.substr(2);
  if (text.starts_with("$")) return text.substr(1);
  return text;
}

std::string simplify_json_path_text(std::string_view text) {
  std::string no_stars;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, 3) == "[*]") {
      i += 3;
      continue;
    }
    no_stars.push_back(text[i++]);
  }
  // Dots are folded after the stars are gone, because removing a star can bring two dots together:
  // a.[*].b becomes a..b, then a.b.
  std::string out;
  for (std::size_t i = 0; i < no_stars.size();) {
    if (no_stars.compare(i, 2, "..") == 0) {
      out.push_back('.');
      i += 2;
      continue;
    }
    out.push_back(no_stars[i++]);
  }
  while (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

std::vector<std::string> parse_json_path_keys(std::string_view text) {
  std::vector<std::string> keys;
  JsonPathSteps steps(text);
  JsonPathStep step;
  while (steps.next(step)) {
    switch (step.kind) {
      case JsonPathStep::Kind::Name:
        // An empty Name comes from "..", a trailing dot or a dot before a bracket, and is no key.
        // Quoted names and brackets are kept even when empty.
        if (!step.name.empty()) keys.emplace_back(step.name);
        break;
      case JsonPathStep::Kind::QuotedName:
        keys.push_back(unescape_name(step.name));
        break;
      case JsonPathStep::Kind::Bracket:
        if (step.content != "*") keys.push_back(std::move(step.content));
        break;
    }
  }
  return keys;
}

std::string quote_bracket_keys(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '[') {
      out.push_back(text[i++]);
      continue;
    }
    Bracket b = read_bracket(text, i);
    if (b.content == "*") {
      out += "[*]";
    } else if (b.quoted) {
      append_quoted_member(out, b.content);
    } else {
      // The "]" is written whether or not the input had one: $.a[0 becomes $.a[0].
      out += '[';
      out += b.content;
      out += ']';
    }
    i = b.next;
  }
  return out;
}

std::string single_quote_bracket_keys(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '[' && i + 1 < text.size() && text[i + 1] == '"') {
      const auto close = text.find('"', i + 2);
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      // Only the opening bracket and the quotes are replaced here; the "]" after the key is copied
      // by a later pass of the loop. If the closing quote is absent, the rest of the text is the
      // key and no "]" is added.
      out += "['";
      out.append(text.substr(i + 2, end - i - 2));
      out += '\'';
      i = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

void append_json_path_segment(std::string& path, std::string_view key, bool index_allowed) {
  if (index_allowed && all_digits(key)) {
    path += '[';
    path += key;
    path += ']';
  } else if (is_identifier_text(key) && key[0] != '$') {
    path += '.';
    path += key;
  } else {
    // Takes the keys that are neither index nor identifier: with indexes not allowed, 12 becomes
    // ."12", and the empty key becomes ."".
    append_quoted_member(path, key);
  }
}

bool reads_as_json_path(std::string_view text) {
  text = trim_unicode_space(text);
  // Eight characters hold "strict $", the longest prefix tested, so the rest of the text need not
  // be lowered.
  const std::string lower = ascii_lower(text.substr(0, 8));
  return text.starts_with("$") || std::string_view(lower).starts_with("lax $") ||
         std::string_view(lower).starts_with("strict $");
}

std::string text_to_json_path(std::string_view text, bool digits_as_index) {
  text = trim_unicode_space(text);
  // A text that is already a path keeps its mode word and root: lax $['a b'] becomes lax $."a b".
  if (reads_as_json_path(text)) return quote_bracket_keys(text);
  if (text.starts_with("[")) return concat("$", quote_bracket_keys(text));
  // Without digits_as_index the text 3 falls through to the key case below and becomes $."3"
  // instead of $[3].
  if (digits_as_index && all_digits(text)) return "$[" + std::string(text) + "]";
  std::string out = "$";
  // The whole text is one key, dots included: a.b becomes $."a.b", not two steps.
  append_json_path_segment(out, text, false);
  return out;
}

std::optional<TextArrayPath> parse_text_array_path(std::string_view text) {
  text = trim_unicode_space(text);
  // The size test must come first: front() and back() need a character, and the subtraction below
  // needs two.
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
  std::string_view content = text.substr(1, text.size() - 2);
  TextArrayPath path;
  // Spaces around an element are dropped; a quoted or escaped character is
  // the element's own, so the trailing spaces dropped are those after the
  // last of them.
  std::string current;
  std::size_t kept = 0;  // the length of `current` that spaces never end
  bool protected_any = false;
  bool in_quotes = false;
  auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  // For quoted and escaped characters. Raising `kept` to the full length shields them from the
  // trailing trim in flush, and protected_any stops the element from being read as a bare NULL.
  auto keep = [&](char c) {
    current.push_back(c);
    kept = current.size();
    protected_any = true;
  };
  // Ends one element. For {a b , c} the first is collected with its trailing space, length 4,
  // while `kept` is 3, so the last space goes and the inner one stays.
  auto flush = [&] {
    std::size_t end = current.size();
    while (end > kept && is_space(current[end - 1])) --end;
    current.resize(end);
    // Quotes or a backslash make it an ordinary key: {"NULL"} does not set has_null.
    if (!protected_any && word_equal(current, "NULL")) path.has_null = true;
    path.keys.push_back(std::move(current));
    // A moved-from string has unspecified content, so it is cleared before the next element uses
    // it.
    current.clear();
    kept = 0;
    protected_any = false;
  };
  // Returns before the loop because the final flush would add an empty element for {}. A trailing
  // comma does add one: {a,} gives a and an empty key.
  if (trim_unicode_space(content).empty()) return path;
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (in_quotes) {
      if (c == '\\' && i + 1 < content.size()) {
        keep(content[++i]);
      } else if (c == '"' && i + 1 < content.size() && content[i + 1] == '"') {
        keep('"');
        ++i;
      } else if (c == '"') {
        in_quotes = false;
        protected_any = true;
        // Spaces inside the quotes are now protected, while those between the closing quote and
        // the comma are still trimmed.
        kept = current.size();
      } else {
        keep(c);
      }
    } else if (c == '"') {
      in_quotes = true;
      protected_any = true;
    } else if (c == '\\' && i + 1 < content.size()) {
      keep(content[++i]);
    } else if (c == ',') {
      flush();
    } else if (is_space(c) && current.empty() && !protected_any) {
      // a space before the element
    } else {
      current.push_back(c);
      if (!is_space(c)) kept = current.size();
    }
  }
  // The last element has no comma after it to end it.
  flush();
  return path;
}

void append_text_array_element(std::string& out, std::string_view text) {
  // Bare, these would not survive parse_text_array_path: {} holds no element, and {null} sets
  // has_null.
  bool quote = text.empty() || word_equal(text, "null");
  for (char ch : text) {
    if (ch == '{' || ch == '}' || ch == ',' || ch == '"' || ch == '\\' || ch == ' ' || ch == '\t' ||
        ch == '\n' || ch == '\r') {
      quote = true;
    }
  }
  if (!quote) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (char ch : text) {
    // The backslash is what the reader's quoted branch takes off again: a"b is written "a\"b".
    if (ch == '"' || ch == '\\') out.push_back('\\');
    out.push_back(ch);
  }
  out.push_back('"');
}

namespace {

bool digits_only(std::string_view s) {
  // std::all_of is true for an empty range, so without the first test [] would pass as a position.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

std::optional<std::vector<SqlitePathStep>> sqlite_json_path_steps(std::string_view path) {
  if (!path.starts_with('$')) return std::nullopt;
  std::vector<SqlitePathStep> steps;
  std::size_t i = 1;
  while (i < path.size()) {
    SqlitePathStep step;
    if (path[i] == '.') {
      ++i;
      if (i < path.size() && path[i] == '"') {
        const std::size_t close = path.find('"', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        step.key = std::string(path.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        const std::size_t end = std::min(path.find_first_of(".[", i), path.size());
        // An empty label refuses the whole path, as in $..a, $.[0] or a trailing dot.
        if (end == i) return std::nullopt;
        step.key = std::string(path.substr(i, end - i));
        i = end;
      }
    } else if (path[i] == '[') {
      const std::size_t close = path.find(']', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      std::string_view inside = path.substr(i + 1, close - i - 1);
      step.position = true;
      if (inside.starts_with("#-")) {
        inside.remove_prefix(2);
        step.from_end = true;
        // Applies to positions from the end only: [#-0] and [#-01] give none, while [01] is
        // accepted with key 01.
        if (inside.starts_with('0')) return std::nullopt;
      }
      if (!digits_only(inside)) return std::nullopt;
      // The digits stay text, so a position of any length is held without overflow.
      step.key = std::string(inside);
      i = close + 1;
    } else {
      // After a closing quote or bracket only "." or "[" may follow: $."a"b gives none, where
      // JsonPathSteps would yield b as an undotted name.
      return std::nullopt;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace tarnwick
