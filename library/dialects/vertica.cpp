// Vertica: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Vertica>() {
  DialectRow row = start_row<DialectType::Vertica>();
  TokenizerSettings& t = row.tokenizer;
  t.quotes.insert("$$", "$$");    // dollar-quoted strings
  t.escape_string_prefix = true;  // E'...' escape strings
  t.keywords.insert("MINUS", TokenType::Except);
  t.nested_comments = false;
  t.double_slash_div = true;
  DialectSettings& s = row.settings;
  s.interval_unit_inside_string = true;
  return row;
}

}  // namespace tarnwick
