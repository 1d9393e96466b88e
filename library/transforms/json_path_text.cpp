#include "transforms/json_path_text.h"

#include <cstddef>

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
  std::size_t next = 0;  // the position after the bracket
};
Bracket read_bracket(std::string_view text, std::size_t open) {
  Bracket b;
  std::size_t i = open + 1;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ']') {
      ++i;
      break;
    }
    if (c == '\'' || c == '"') {
      b.quoted = true;
      const auto close = text.find(c, i + 1);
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

std::string_view drop_root(std::string_view text) {
  if (text.starts_with("$.")) return text.substr(2);
  if (text.starts_with("$")) return text.substr(1);
  return text;
}

}  // namespace

std::string_view strip_json_path_root(std::string_view text) { return drop_root(text); }

std::string simplify_json_path_text(std::string_view text) {
  std::string no_stars;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, 3) == "[*]") {
      i += 3;
      continue;
    }
    no_stars.push_back(text[i++]);
  }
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
  text = drop_root(text);
  std::string current;
  auto flush = [&] {
    if (!current.empty()) keys.push_back(std::move(current));
    current.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '.') {
      flush();
      ++i;
    } else if (c == '[') {
      flush();
      Bracket b = read_bracket(text, i);
      if (b.content != "*") keys.push_back(std::move(b.content));
      i = b.next;
    } else {
      current.push_back(c);
      ++i;
    }
  }
  flush();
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
    append_quoted_member(path, key);
  }
}

std::string text_to_json_path(std::string_view text, bool digits_as_index) {
  text = trim_unicode_space(text);
  const std::string lower = ascii_lower(text.substr(0, 8));
  if (text.starts_with("$") || std::string_view(lower).starts_with("lax $") ||
      std::string_view(lower).starts_with("strict $")) {
    return quote_bracket_keys(text);
  }
  if (text.starts_with("[")) return concat("$", quote_bracket_keys(text));
  if (digits_as_index && all_digits(text)) return "$[" + std::string(text) + "]";
  std::string out = "$";
  append_json_path_segment(out, text, false);
  return out;
}

std::optional<TextArrayPath> parse_text_array_path(std::string_view text) {
  text = trim_unicode_space(text);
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
  auto keep = [&](char c) {
    current.push_back(c);
    kept = current.size();
    protected_any = true;
  };
  auto flush = [&] {
    std::size_t end = current.size();
    while (end > kept && is_space(current[end - 1])) --end;
    current.resize(end);
    if (!protected_any && word_equal(current, "NULL")) path.has_null = true;
    path.keys.push_back(std::move(current));
    current.clear();
    kept = 0;
    protected_any = false;
  };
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
  flush();
  return path;
}

}  // namespace tarnwick
