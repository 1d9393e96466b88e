// Fabric: the T-SQL family's start, unchanged.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Fabric>() {
  return start_row<DialectType::Fabric>();
}

}  // namespace tarnwick
