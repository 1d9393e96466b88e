// The column an UPDATE assignment sets is held as its dotted parts, one
// identifier each: `t.x` is two parts, a quoted `[a.b]` one part whose name
// holds a dot. These read it where a rewrite or a check speaks of the
// column's own name and of the table that qualifies it.
#pragma once

#include <string>
#include <vector>

#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The column's own name: its last part (an empty name when it has none,
// which only plain data can give).
inline const ast::Identifier& assignment_column_name(const std::vector<ast::Identifier>& parts) {
  static const ast::Identifier none{};
  return parts.empty() ? none : parts.back();
}

// The parts before the column's own name, joined by dots: the table (or
// schema and table) that qualifies it; empty when it has none.
inline std::string assignment_column_qualifier(const std::vector<ast::Identifier>& parts) {
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (i) out += '.';
    out += parts[i].name;
  }
  return out;
}

}  // namespace tarnwick
