// Input text quoted in a message: a dialect name, a key path of plain data.
//
// Such text comes from the caller and may be of any length or hold any
// byte, so every message writes it through `message_text`: NUL bytes become
// the two characters \0, and text longer than `kMessageTextLimit` bytes is
// cut to its first and last bytes around "…" (at character boundaries), so a
// message stays short whatever the input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

inline constexpr std::size_t kMessageTextLimit = 200;

// `text` as a message shows it.
std::string message_text(std::string_view text);
// The same, appended to `out`.
void append_message_text(std::string& out, std::string_view text);

}  // namespace tarnwick
