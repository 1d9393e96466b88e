// RisingWave: the base lexical and generator settings, unchanged.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::RisingWave>() {
  return DialectRow{};
}

}  // namespace tarnwick
