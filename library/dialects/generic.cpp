// Generic: the base lexical and generator settings, unchanged.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Generic>() {
  return DialectRow{};
}

}  // namespace tarnwick
