// Dremio: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Dremio>() {
  DialectRow row = start_row<DialectType::Dremio>();
  // A comment ends at the first */: comments do not nest.
  row.tokenizer.nested_comments = false;
  DialectSettings& s = row.settings;
  s.fold_constant_limit = true;
  s.plural_interval_units = false;
  s.multi_argument_count_distinct = false;
  return row;
}

}  // namespace tarnwick
