// TiDB: the MySQL-compatible start, unchanged.
#include "dialects/mysql_family.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::TiDB>() {
  return mysql_family_row();
}

}  // namespace tarnwick
