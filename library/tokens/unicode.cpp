/*
 * Converts whole texts between UTF-8 and code points, one character at a time.
 */
#include "tokens/unicode.h"

#include "text.h"

namespace tarnwick::unicode {

std::vector<char32_t> decode_utf8(std::string_view text) {
  std::vector<char32_t> out;
  // An upper bound: each step consumes at least one byte and adds one element.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf8Char c = decode_utf8_char(text, i);
    if (c.length == 0) {
      out.push_back(0xFFFD);
      // Skipping just one byte lets decoding resume at the next.
      ++i;
    } else {
      out.push_back(c.code_point);
      i += c.length;
    }
  }
  return out;
}

std::string encode_utf8(const char32_t* begin, const char32_t* end) {
  std::string out;
  out.reserve(static_cast<std::size_t>(end - begin));
  for (const char32_t* p = begin; p != end; ++p) append_utf8(out, *p);
  return out;
}

}  // namespace tarnwick::unicode
