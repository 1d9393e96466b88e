// Dremio: lexical and generator settings.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Dremio>() {
  DialectRow row;
  DialectSettings& s = row.settings;
  s.fold_constant_limit = true;
  s.plural_interval_units = false;
  s.multi_argument_count_distinct = false;
  return row;
}

}  // namespace tarnwick
