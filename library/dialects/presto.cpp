// Presto: Trino's lexical and generator settings, unchanged.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Presto>() {
  return dialect_row<DialectType::Trino>();
}

}  // namespace tarnwick
