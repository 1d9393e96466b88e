// Drill: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Drill>() {
  DialectRow row = start_row<DialectType::Drill>();
  // A backslash escapes the character after it in a string.
  row.tokenizer.string_escapes = {U'\'', U'\\'};
  // A comment ends at the first */: comments do not nest.
  row.tokenizer.nested_comments = false;
  DialectSettings& s = row.settings;
  set_identifier_quotes(s, U'`', U'`');
  s.function_name_case = FunctionNameCase::AsWritten;
  return row;
}

}  // namespace tarnwick
