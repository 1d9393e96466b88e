// Tableau: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

// Makes [name] the quoted identifier form for both the tokenizer and the generator.
template <>
DialectRow dialect_row<DialectType::Tableau>() {
  DialectRow row = start_row<DialectType::Tableau>();
  TokenizerSettings& t = row.tokenizer;
  t.identifier_quotes.insert(U'[', U']');
  DialectSettings& s = row.settings;
  // This also makes the opening bracket the name_quote.
  set_identifier_quotes(s, U'[', U']');
  return row;
}

}  // namespace tarnwick
