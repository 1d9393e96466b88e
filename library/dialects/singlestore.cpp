// SingleStore: the MySQL-compatible start with MySQL's line comments and
// hexadecimal literals.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::SingleStore>() {
  DialectRow row = start_row<DialectType::SingleStore>();
  mysql_line_comments(row.tokenizer);
  // 0x41 is the hexadecimal literal MySQL reads (a binary string of its bytes).
  row.tokenizer.hex_number_literals = true;
  return row;
}

}  // namespace tarnwick
