// Materialize: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Materialize>() {
  DialectRow row = start_row<DialectType::Materialize>();
  row.tokenizer.quotes.insert("$$", "$$");  // dollar-quoted strings
  DialectSettings& s = row.settings;
  s.interval_unit_inside_string = true;
  return row;
}

}  // namespace tarnwick
