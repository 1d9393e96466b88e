// The input-size check of the complexity guard.
#include "guard.h"

#include <string_view>

namespace tarnwick {

Status check_input_size(std::string_view sql, const ComplexityGuardOptions& limits) {
  if (limits.max_input_bytes && sql.size() > *limits.max_input_bytes) {
    return Error::parse_guard(GuardCode::InputTooLarge, sql.size(), *limits.max_input_bytes);
  }
  return {};
}

}  // namespace tarnwick
