// Drill: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Drill>() {
  DialectRow row = start_row<DialectType::Drill>();
  DialectSettings& s = row.settings;
  set_identifier_quotes(s, U'`', U'`');
  s.function_name_case = FunctionNameCase::AsWritten;
  return row;
}

}  // namespace tarnwick
