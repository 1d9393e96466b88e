// Materialize: lexical and generator settings.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Materialize>() {
  DialectRow row;
  DialectSettings& s = row.settings;
  s.interval_unit_inside_string = true;
  return row;
}

}  // namespace tarnwick
