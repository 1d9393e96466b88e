// Druid: the base lexical and generator settings, unchanged.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Druid>() {
  return start_row<DialectType::Druid>();
}

}  // namespace tarnwick
