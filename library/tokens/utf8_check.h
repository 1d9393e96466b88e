// The tokenizer's check of UTF-8, as tests see it.
#pragma once

#include <string_view>

namespace tarnwick {

// Whether the UTF-8 check of a short text (under 1,024 bytes) at each
// vector level the machine runs says what a byte-by-byte reading says:
// whether `text` is well-formed, and the continuation bytes before each
// offset.
bool utf8_check_levels_agree(std::string_view text);

}  // namespace tarnwick
