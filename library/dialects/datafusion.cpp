// DataFusion: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::DataFusion>() {
  DialectRow row = start_row<DialectType::DataFusion>();
  row.tokenizer.quotes.insert("$$", "$$");    // dollar-quoted strings
  row.tokenizer.escape_string_prefix = true;  // E'...' escape strings
  DialectSettings& s = row.settings;
  s.multi_argument_count_distinct = false;
  s.join_hints_supported = false;
  s.function_name_case = FunctionNameCase::Lower;
  return row;
}

}  // namespace tarnwick
