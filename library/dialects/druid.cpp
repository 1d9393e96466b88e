// Druid: the base lexical and generator settings, with comments that do not
// nest.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Druid>() {
  DialectRow row = start_row<DialectType::Druid>();
  // A comment ends at the first */: comments do not nest.
  row.tokenizer.nested_comments = false;
  return row;
}

}  // namespace tarnwick
