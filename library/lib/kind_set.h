// A set of node kinds as a table indexed by kind number, built at compile
// time, for the checks that answer by kind.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "expressions/kinds.h"

namespace tarnwick {

struct KindSet {
  std::array<bool, kKindCount> bits{};
  constexpr KindSet(std::initializer_list<Kind> kinds) {
    for (Kind k : kinds) bits[static_cast<std::size_t>(k)] = true;
  }
  constexpr bool has(Kind k) const { return bits[static_cast<std::size_t>(k)]; }
};

}  // namespace tarnwick
