// The quoting rule of names a caller gives as text (the builders, table
// renaming, table qualification): an ASCII letter or "_" followed by ASCII
// letters, digits and "_" stays bare, and so does "*" where it may stand
// for every column (the builders' column names); any other name, the empty
// one too, is marked quoted, so the writer keeps it one name whatever it
// holds.
#pragma once

#include <string_view>

namespace tarnwick {

constexpr bool stays_unquoted_name(std::string_view text, bool star_allowed = true) {
  if (text == "*") return star_allowed;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (text.empty() || !letter(text[0])) return false;
  for (char c : text) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

}  // namespace tarnwick
