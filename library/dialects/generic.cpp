// Generic: the base lexical and generator settings, unchanged.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Generic>() {
  return start_row<DialectType::Generic>();
}

}  // namespace tarnwick
