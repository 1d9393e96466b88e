// TiDB: the MySQL-compatible start with MySQL's executable and line
// comments.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::TiDB>() {
  DialectRow row = start_row<DialectType::TiDB>();
  // /*! ... */ bodies are code; /*T! ... */ stays a comment for the table
  // option readers.
  row.tokenizer.executable_comments = true;
  mysql_line_comments(row.tokenizer);
  // 0x41 is the hexadecimal literal MySQL reads (a binary string of its bytes).
  row.tokenizer.hex_number_literals = true;
  // MySQL's ORDER BY: no NULLS FIRST / LAST, NULLs first exactly when
  // ascending.
  row.settings.null_ordering_supported = false;
  row.settings.nulls_follow_sort_direction = true;
  return row;
}

}  // namespace tarnwick
