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
  return row;
}

}  // namespace tarnwick
