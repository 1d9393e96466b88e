// RisingWave: the base lexical and generator settings, unchanged.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::RisingWave>() {
  return start_row<DialectType::RisingWave>();
}

}  // namespace tarnwick
