// SingleStore: the MySQL-compatible start with MySQL's line comments.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::SingleStore>() {
  DialectRow row = start_row<DialectType::SingleStore>();
  mysql_line_comments(row.tokenizer);
  return row;
}

}  // namespace tarnwick
