// TiDB: the MySQL-compatible start, unchanged.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::TiDB>() {
  return start_row<DialectType::TiDB>();
}

}  // namespace tarnwick
