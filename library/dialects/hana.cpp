// SAP HANA: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

// Builds Hana's row from its parent's row, or the base row if it has none, then overrides it.
template <>
DialectRow dialect_row<DialectType::Hana>() {
  DialectRow row = start_row<DialectType::Hana>();
  TokenizerSettings& t = row.tokenizer;
  t.keywords.insert("UNKNOWN", TokenType::Null);
  t.nested_comments = false;
  DialectSettings& s = row.settings;
  s.add_column_keyword = false;
  s.function_name_case = FunctionNameCase::AsWritten;
  return row;
}

}  // namespace tarnwick
