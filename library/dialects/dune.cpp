// Dune: Trino's lexical and generator settings with Dune's changes.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Dune>() {
  DialectRow row = dialect_row<DialectType::Trino>();
  row.settings.fold_constant_limit = false;
  return row;
}

}  // namespace tarnwick
