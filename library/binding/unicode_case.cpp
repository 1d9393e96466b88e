/*
 * Maps text to lower or upper case by walking its UTF-8 bytes once. ASCII is folded directly;
 * other characters are decoded and looked up in a table of mappings. Both public functions share
 * one template and differ in the table and the ASCII fold they select.
 */
#include "binding/unicode_case.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "text.h"
#include "tokens/unicode.h"

namespace tarnwick {
namespace {

struct CaseRow {
  char32_t from;
  char32_t to[3];  // the mapped characters, 0-padded
};

#include "unicode_case_table.inc"

// The code point starting at `text[i]` and its length in bytes; length 0
// when the bytes there are not a well-formed UTF-8 sequence.
std::pair<char32_t, std::size_t> decode_at(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t len = 0;
  char32_t cp = 0;
  // C0 and C1 could only begin overlong two-byte forms, so the range starts at C2. That is why the
  // overlong test below covers just lengths 3 and 4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, cp = lead & 0x07;
  } else {
    return {0, 0};
  }
  if (i + len > text.size()) return {0, 0};
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return {0, 0};
    // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp < 0xE000)) {
    return {0, 0};
  }
  return {cp, len};
}

template <std::size_t N, bool Lower>
std::string map_case(std::string_view text, const CaseRow (&rows)[N]) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      out += Lower ? fold_lower(c) : fold_upper(c);
      ++i;
      continue;
    }
    const auto [cp, len] = decode_at(text, i);
    if (len == 0) {
      // A malformed byte is copied as it stands and decoding resumes at the next one, so bad input
      // neither fails nor loses bytes.
      out += c;
      ++i;
      continue;
    }
    // The binary search needs the rows sorted by ascending `from`.
    const auto* row = std::lower_bound(std::begin(rows), std::end(rows), cp,
                                       [](const CaseRow& r, char32_t v) { return r.from < v; });
    if (row != std::end(rows) && row->from == cp) {
      for (char32_t t : row->to) {
        // One character may become up to three, so the result can outgrow the reserved size.
        if (t != 0) unicode::append_utf8(out, t);
      }
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  return out;
}

}  // namespace

std::string unicode_lower(std::string_view text) {
  return map_case<std::size(kLowerRows), true>(text, kLowerRows);
}

std::string unicode_upper(std::string_view text) {
  return map_case<std::size(kUpperRows), false>(text, kUpperRows);
}

}  // namespace tarnwick
