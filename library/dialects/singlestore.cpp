// SingleStore: the MySQL-compatible start, unchanged.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::SingleStore>() {
  return start_row<DialectType::SingleStore>();
}

}  // namespace tarnwick
