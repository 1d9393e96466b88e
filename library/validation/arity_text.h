// The accepted argument count of one function signature, as written in the
// validation message about a call with the wrong number of arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

struct SignatureArity {
  std::uint64_t min_arity = 0;
  std::optional<std::uint64_t> max_arity;  // absent: no upper bound
};

// "2+" without a maximum, "3" when both bounds are equal, else "1..3".
std::string format_arity_range(const SignatureArity& arity);

}  // namespace tarnwick
