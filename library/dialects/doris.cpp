// Doris: the MySQL-compatible start with Doris' changes.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Doris>() {
  DialectRow row = start_row<DialectType::Doris>();
  // 0x41 is the hexadecimal literal MySQL reads (a binary string of its bytes).
  row.tokenizer.hex_number_literals = true;
  DialectSettings& s = row.settings;
  s.table_properties_keyword = "PROPERTIES";
  s.table_comment_with_equals = false;
  return row;
}

}  // namespace tarnwick
