// UTF-8 decoding and encoding and the character classes the scanner needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

namespace tarnwick::unicode {

// One bit a character of the Basic Multilingual Plane: set for letters,
// numbers and combining marks.
extern const std::array<std::uint64_t, 0x10000 / 64> kAlphanumericPlane;
// The same for characters past the plane.
bool is_alphanumeric_past_plane(char32_t c);

// True for letters, numbers and combining marks above U+007F.
inline bool is_alphanumeric_non_ascii(char32_t c) {
  if (c < 0x10000) return (kAlphanumericPlane[c >> 6] >> (c & 63)) & 1;
  return is_alphanumeric_past_plane(c);
}

// Letter or digit in the Unicode sense.
inline bool is_alphanumeric(char32_t c) {
  return c < 0x80 ? is_ascii_alnum(c) : is_alphanumeric_non_ascii(c);
}

// Alphabetic in the Unicode sense (digits excluded among ASCII).
inline bool is_alphabetic(char32_t c) { return c < 0x80 ? is_ascii_letter(c) : is_alphanumeric_non_ascii(c); }

// White space in the Unicode sense (used for trimming comment and hint texts).
inline bool is_whitespace(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The one UTF-8 encoder (text.h).
using ::tarnwick::append_utf8;

inline std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Decodes UTF-8 into scalar values. Each byte that does not start a
// well-formed sequence (overlong forms, surrogates and values above U+10FFFF
// included) becomes one U+FFFD, so any byte string decodes.
std::vector<char32_t> decode_utf8(std::string_view text);

// UTF-8 of a range of scalar values.
std::string encode_utf8(const char32_t* begin, const char32_t* end);

}  // namespace tarnwick::unicode
