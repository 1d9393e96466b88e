// CockroachDB: the base lexical and generator settings with dollar-quoted
// strings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::CockroachDB>() {
  DialectRow row = start_row<DialectType::CockroachDB>();
  row.tokenizer.quotes.insert("$$", "$$");    // dollar-quoted strings
  row.tokenizer.escape_string_prefix = true;  // E'...' escape strings
  row.settings.date_number_arithmetic_in_days = true;
  return row;
}

}  // namespace tarnwick
