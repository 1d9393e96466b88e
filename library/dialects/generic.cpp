// Generic: the base lexical and generator settings with dollar-quoted
// strings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Generic>() {
  DialectRow row = start_row<DialectType::Generic>();
  row.tokenizer.quotes.insert("$$", "$$");    // dollar-quoted strings
  row.tokenizer.escape_string_prefix = true;  // E'...' escape strings
  row.tokenizer.raw_string_prefix = true;     // r'...' raw strings
  return row;
}

}  // namespace tarnwick
