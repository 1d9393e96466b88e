// Doris: the MySQL-compatible start with Doris' changes.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Doris>() {
  DialectRow row = start_row<DialectType::Doris>();
  DialectSettings& s = row.settings;
  s.table_properties_keyword = "PROPERTIES";
  s.table_comment_with_equals = false;
  return row;
}

}  // namespace tarnwick
