// DataFusion: lexical and generator settings.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::DataFusion>() {
  DialectRow row;
  DialectSettings& s = row.settings;
  s.multi_argument_count_distinct = false;
  s.join_hints_supported = false;
  s.function_name_case = FunctionNameCase::Lower;
  return row;
}

}  // namespace tarnwick
