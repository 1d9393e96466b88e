// Druid: the base lexical and generator settings, unchanged.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Druid>() {
  return DialectRow{};
}

}  // namespace tarnwick
