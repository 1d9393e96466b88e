/*
 * Decodes an escape string's body in one pass from left to right, then checks the finished bytes
 * as a whole. The index moves past each escape as it is read, and a high surrogate is carried from
 * one step to the next until its partner arrives.
 */
#include "tokens/backslash_escapes.h"

#include "text.h"

namespace tarnwick {

std::optional<std::string> escape_string_value(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  char32_t high_surrogate = 0;
  const auto hex_run = [&](std::size_t& i, std::size_t width) -> std::optional<char32_t> {
    if (i + width > body.size()) return std::nullopt;
    char32_t cp = 0;
    for (std::size_t k = 0; k < width; ++k) {
      const int d = hex_digit_value(body[i + k]);
      if (d < 0) return std::nullopt;
      cp = (cp << 4) | static_cast<char32_t>(d);
    }
    i += width;
    return cp;
  };
  for (std::size_t i = 0; i < body.size();) {
    const char c = body[i];
    // A backslash that is the last byte has nothing to escape and is kept as itself.
    if (c != '\\' || i + 1 == body.size()) {
      if (high_surrogate != 0) return std::nullopt;
      out.push_back(c);
      ++i;
      continue;
    }
    const char e = body[i + 1];
    i += 2;
    if (high_surrogate != 0 && e != 'u' && e != 'U') return std::nullopt;
    if (const int value =
            backslash_escape_char(static_cast<unsigned char>(e), BackslashEscapeSet::EscapeString);
        value >= 0) {
      out.push_back(static_cast<char>(value));
      continue;
    }
    if (e >= '0' && e <= '7') {
      unsigned value = static_cast<unsigned>(e - '0');
      for (int k = 0; k < 2 && i < body.size() && body[i] >= '0' && body[i] <= '7'; ++k, ++i)
        value = value * 8 + static_cast<unsigned>(body[i] - '0');
      // Three octal digits can exceed a byte: \777 is 511 and becomes 0xFF.
      out.push_back(static_cast<char>(value & 0xFF));
      continue;
    }
    if (e == 'x' && i < body.size() && is_hex_digit(body[i])) {
      int value = hex_digit_value(body[i++]);
      if (i < body.size() && is_hex_digit(body[i])) value = value * 16 + hex_digit_value(body[i++]);
      out.push_back(static_cast<char>(value));
      continue;
    }
    if (e == 'u' || e == 'U') {
      const std::optional<char32_t> cp = hex_run(i, e == 'u' ? 4 : 8);
      if (!cp) return std::nullopt;
      if (*cp >= 0xD800 && *cp <= 0xDBFF) {
        if (high_surrogate != 0) return std::nullopt;
        high_surrogate = *cp;
        continue;
      }
      char32_t code = *cp;
      if (code >= 0xDC00 && code <= 0xDFFF) {
        if (high_surrogate == 0) return std::nullopt;
        code = 0x10000 + ((high_surrogate - 0xD800) << 10) + (code - 0xDC00);
        high_surrogate = 0;
      } else if (high_surrogate != 0) {
        return std::nullopt;
      }
      if (code == 0 || code > 0x10FFFF) return std::nullopt;
      append_utf8(out, code);
      continue;
    }
    out.push_back(e);
  }
  if (high_surrogate != 0) return std::nullopt;
  // Octal and \x escapes append raw bytes, so only the joined result can be judged: \xC3\xA9 is
  // one valid character, \xC3 alone is not.
  for (std::size_t i = 0; i < out.size();) {
    if (out[i] == '\0') return std::nullopt;
    const Utf8Char ch = decode_utf8_char(out, i);
    if (ch.length == 0) return std::nullopt;
    i += ch.length;
  }
  return out;
}

}  // namespace tarnwick
