/*
 * Copies the path through and rewrites only the brackets that open with a double quote, so $["a
 * b"][0] becomes $."a b"[0].
 */
#include "transforms/json_path_brackets.h"

namespace tarnwick {

std::string rewrite_json_path_brackets(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  std::size_t i = 0;
  while (i < path.size()) {
    const char c = path[i];
    if (c != '[' || i + 1 == path.size() || path[i + 1] != '"') {
      out += c;
      ++i;
      continue;
    }
    // A bracketed key ends at the first quote followed by a closing bracket.
    std::size_t start = i + 2;
    std::size_t end = path.find("\"]", start);
    // With no closing pair the rest of the path is the key: $["ab becomes $."ab".
    std::string_view key =
        end == std::string_view::npos ? path.substr(start) : path.substr(start, end - start);
    i = end == std::string_view::npos ? path.size() : end + 2;
    if (!out.empty() && out.back() != '.') out += '.';
    out += '"';
    out.append(key);
    out += '"';
  }
  return out;
}

}  // namespace tarnwick
