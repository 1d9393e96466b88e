// CockroachDB: the base lexical and generator settings, unchanged.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::CockroachDB>() {
  return start_row<DialectType::CockroachDB>();
}

}  // namespace tarnwick
