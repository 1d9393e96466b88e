// The quoting rule of names a caller gives as text (the builders, table
// renaming, table qualification): an ASCII letter or "_" followed by ASCII
// letters, digits and "_" stays bare, and so does "*" where it may stand
// for every column (the builders' column names); any other name, the empty
// one too, is marked quoted, so the writer keeps it one name whatever it
// holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text.h"

namespace tarnwick {

constexpr bool stays_unquoted_name(std::string_view text, bool star_allowed = true) {
  if (text == "*") return star_allowed;
  if (text.empty() || !(is_ascii_letter(text[0]) || text[0] == '_')) return false;
  for (char c : text) {
    if (!is_ascii_alnum(c) && c != '_') return false;
  }
  return true;
}

// The table alias made up for the position-th LATERAL VIEW of a list that
// the source wrote without one (the grammars that read LATERAL VIEW want
// it): the reader takes this name at that position back as no alias, so a
// round trip keeps the source's tree. The text names itself as made up and
// is no spelling of the names the rewrites make up (`_u`, `_u_<n>`, `t`), so
// the alias a user or a rewrite gave is never the one taken back.
inline std::string invented_lateral_view_alias(std::size_t position) {
  return "unaliased_view_" + std::to_string(position);
}

}  // namespace tarnwick
