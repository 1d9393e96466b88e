// Source positions of tokens and nodes.
#pragma once

#include <cstdint>

namespace tarnwick {

// A position in the SQL text: 1-based line and column, and the byte offsets
// of the first byte and one past the last byte.
struct Span {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;

  bool operator==(const Span&) const = default;
};

}  // namespace tarnwick
