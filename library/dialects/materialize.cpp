// Materialize: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Materialize>() {
  DialectRow row = start_row<DialectType::Materialize>();
  row.tokenizer.quotes.insert("$$", "$$");    // dollar-quoted strings
  row.tokenizer.escape_string_prefix = true;  // E'...' escape strings
  DialectSettings& s = row.settings;
  s.interval_unit_inside_string = true;
  s.date_number_arithmetic_in_days = true;
  return row;
}

}  // namespace tarnwick
