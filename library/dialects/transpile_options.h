// The options of one transpile call: the guard limits, pretty printing and
// how constructs the target cannot express are reported.
#pragma once

#include <cstdint>

#include "dialects/dialect_settings.h"
#include "guard.h"

namespace tarnwick {

// Options a transpile passes to the generation of its statements.
struct TranspileOptions {
  ComplexityGuardOptions limits;
  bool pretty = false;
  ErrorLevel unsupported_level = ErrorLevel::Warn;
  std::uint64_t max_unsupported = 3;
};

}  // namespace tarnwick
