// The pretty form of a list's items, shared by every writer that sets a
// list one item a line.
#pragma once

#include "error.h"
#include "generator/core/generator.h"
#include "generator/core/output.h"

namespace tarnwick {

// The items one a line, one level deeper than the line that opens the list,
// each but the last ended by a comma. The caller writes the lines that open
// and close it.
template <class Items, class WriteItem>
Status write_indented_items(Generator& g, const Items& items, WriteItem write_item) {
  ++g.indent_level;
  bool first = true;
  for (const auto& item : items) {
    if (!first) {
      write_char(g, ',');
      write_newline(g);
    }
    first = false;
    write_indent(g);
    TW_CHECK(write_item(item));
  }
  --g.indent_level;
  return {};
}

}  // namespace tarnwick
