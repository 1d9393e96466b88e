// Presto: Trino's lexical and generator settings, unchanged.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Presto>() {
  return start_row<DialectType::Presto>();
}

}  // namespace tarnwick
