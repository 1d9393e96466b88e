// Generic: the base lexical and generator settings with dollar-quoted
// strings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Generic>() {
  DialectRow row = start_row<DialectType::Generic>();
  row.tokenizer.quotes.insert("$$", "$$");  // dollar-quoted strings
  return row;
}

}  // namespace tarnwick
