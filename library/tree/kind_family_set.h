// A kind family of the catalogue (`is_<family>_kind`) as a `KindSet`, built
// at compile time, for the checks and rows that select nodes by kind.
#pragma once

#include <cstddef>

#include "expressions/kinds.h"
#include "tree/kind_set.h"

namespace tarnwick {

constexpr KindSet kind_set_of(bool (*in_family)(Kind)) {
  KindSet set;
  for (std::size_t i = 0; i < kKindCount; ++i) {
    if (in_family(static_cast<Kind>(i))) set.add(static_cast<Kind>(i));
  }
  return set;
}

}  // namespace tarnwick
