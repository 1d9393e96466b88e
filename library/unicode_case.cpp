/*
 * Maps UTF-8 text to lower or upper case one character at a time: ASCII goes through a simple
 * fold, while anything else is decoded and looked up in a table of mappings. Both public functions
 * run the same template and differ only in the table and the ASCII fold.
 */
#include "unicode_case.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "text.h"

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
  const Utf8Char c = decode_utf8_char(text, i);
  return {c.code_point, c.length};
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
    // Copies one byte and decodes again at the next, so a bad byte does not take the characters
    // after it along.
    if (len == 0) {
      out += c;
      ++i;
      continue;
    }
    // The binary search needs the rows in ascending order of `from`.
    const auto* row = std::lower_bound(std::begin(rows), std::end(rows), cp,
                                       [](const CaseRow& r, char32_t v) { return r.from < v; });
    if (row != std::end(rows) && row->from == cp) {
      for (char32_t t : row->to) {
        if (t != 0) append_utf8(out, t);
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
