// Doris: the MySQL-compatible start with Doris' changes.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Doris>() {
  DialectRow row = mysql_compatible_row();
  DialectSettings& s = row.settings;
  s.table_properties_keyword = "PROPERTIES";
  s.table_comment_with_equals = false;
  return row;
}

}  // namespace tarnwick
