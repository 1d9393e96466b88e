// Token texts that carry two parts (a tag and a body, as in dollar-quoted
// strings) hold them joined by a NUL byte.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace tarnwick {

// The part before the first NUL byte and the part after it; without a NUL
// there is no leading part and the rest is the whole text.
inline std::pair<std::optional<std::string_view>, std::string_view> split_at_nul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return {std::nullopt, text};
  return {text.substr(0, nul), text.substr(nul + 1)};
}

}  // namespace tarnwick
