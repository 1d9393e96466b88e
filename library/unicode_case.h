// Full Unicode case mapping of UTF-8 text, for the places where names are
// folded the way a database engine folds them (scope and schema lookups,
// name keys of the analyses). ASCII-only folding, which most of the library
// uses, is in text.h.
//
// Each character maps by its full, context-free case mapping, which may
// change the length of the text (U+0130 lower-cases to two characters,
// U+00DF upper-cases to "SS"). Bytes that are not valid UTF-8 are kept as
// they are.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

std::string unicode_lower(std::string_view text);
std::string unicode_upper(std::string_view text);

}  // namespace tarnwick
