// The case rules by which a dialect brings names into one case before it
// compares them.
#pragma once

#include <cstdint>

namespace tarnwick {

enum class IdentifierCaseRule : std::uint8_t {
  lower_unquoted = 0,  // lower-cased unless quoted
  upper_unquoted = 1,  // upper-cased unless quoted
  keep = 2,            // unchanged
  lower_all = 3,       // lower-cased, quoted or not
  upper_all = 4,       // upper-cased, quoted or not
};

}  // namespace tarnwick
