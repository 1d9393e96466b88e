// The text helpers every module shares: ASCII case folding (the one place
// where letters change case), hexadecimal digits, the one UTF-8 decoder and
// encoder, and the one quoting routine for text written back as SQL.
//
// SQL words are matched case-insensitively over ASCII letters only: bytes
// outside A-Z / a-z (digits, punctuation, every byte of a multi-byte UTF-8
// character) are left as they are, so "é" never matches "É". Full Unicode
// case mapping, where an analysis asks for it, is unicode_case.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

// One character folded to lower / upper case; works on `char`, `unsigned
// char` and code points (`char32_t`) alike.
template <class C>
constexpr C fold_lower(C c) {
  return (c >= C('A') && c <= C('Z')) ? static_cast<C>(c + ('a' - 'A')) : c;
}
template <class C>
constexpr C fold_upper(C c) {
  return (c >= C('a') && c <= C('z')) ? static_cast<C>(c - ('a' - 'A')) : c;
}

// Folds `text` into `out` (which must hold `text.size()` bytes) and returns
// the folded view over `out`; no allocation.
inline std::string_view fold_lower_into(std::string_view text, char* out) {
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = fold_lower(text[i]);
  return {out, text.size()};
}
inline std::string_view fold_upper_into(std::string_view text, char* out) {
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = fold_upper(text[i]);
  return {out, text.size()};
}

// Folded copies.
inline std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = fold_lower(c);
  return out;
}
inline std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = fold_upper(c);
  return out;
}

// Word equality: same length, bytes equal after folding A-Z to a-z.
constexpr bool word_equal(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (fold_lower(text[i]) != fold_lower(word[i])) return false;
  }
  return true;
}

// Hexadecimal digits (either case); works on `char` and code points alike.
template <class C>
constexpr bool is_hex_digit(C c) {
  return (c >= C('0') && c <= C('9')) || (c >= C('a') && c <= C('f')) || (c >= C('A') && c <= C('F'));
}
// The value of a hexadecimal digit, or -1 for any other character.
template <class C>
constexpr int hex_digit_value(C c) {
  if (c >= C('0') && c <= C('9')) return static_cast<int>(c - C('0'));
  if (c >= C('a') && c <= C('f')) return static_cast<int>(c - C('a')) + 10;
  if (c >= C('A') && c <= C('F')) return static_cast<int>(c - C('A')) + 10;
  return -1;
}

// ASCII digits and letters (no other byte or code point counts); work on
// `char`, `unsigned char` and code points alike.
template <class C>
constexpr bool is_ascii_digit(C c) {
  return c >= C('0') && c <= C('9');
}
template <class C>
constexpr bool is_ascii_letter(C c) {
  return (c >= C('a') && c <= C('z')) || (c >= C('A') && c <= C('Z'));
}
template <class C>
constexpr bool is_ascii_alnum(C c) {
  return is_ascii_letter(c) || is_ascii_digit(c);
}

// Whether `text` is one or more ASCII digits.
inline bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!is_ascii_digit(c)) return false;
  }
  return true;
}

// One UTF-8 character of a text: its code point and its length in bytes.
struct Utf8Char {
  char32_t code_point = 0;
  std::size_t length = 0;
};
// The character that starts at `text[i]` (i < text.size()); length 0 where
// the bytes there are not a well-formed character: a stray continuation
// byte, a cut sequence, an overlong form, a surrogate, a value past
// U+10FFFF. Each caller decides what such bytes mean to it.
constexpr Utf8Char decode_utf8_char(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (i + length > text.size()) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, length};
}
// Appends the UTF-8 form of a code point.
inline void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// What a backslash inside quoted text means to its reader: a plain
// character, or the start of an escape (so it is doubled when written).
enum class Backslashes : unsigned char { Plain, Escape };

// The one quoting routine for text written back as SQL: `text` between
// `quote` characters, each `quote` inside it doubled, and each backslash
// doubled too for a reader that takes backslash escapes (so no backslash
// can take the closing quote out of the text). Used for string literals
// ('...') and for names quoted with " or ` when statement text is rebuilt
// from tokens, and by the generator's standard and Redshift string escapes.
// Works byte by byte: neither character is ever part of a UTF-8 sequence.
inline void append_quoted_text(std::string& out, std::string_view text, char quote,
                               Backslashes backslashes = Backslashes::Plain) {
  out.push_back(quote);
  for (char c : text) {
    if (c == quote || (c == '\\' && backslashes == Backslashes::Escape)) out.push_back(c);
    out.push_back(c);
  }
  out.push_back(quote);
}
inline std::string quoted_text(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size() + 2);
  append_quoted_text(out, text, quote);
  return out;
}

// The texts joined into one string, sized once. Used in place of a chain of
// `"literal" + text`, which GCC 12 reads as a copy of an impossible size
// when it inlines the insertion at the front.
template <class... Parts>
std::string concat(const Parts&... parts) {
  std::string out;
  out.reserve((std::string_view(parts).size() + ...));
  (out.append(std::string_view(parts)), ...);
  return out;
}

}  // namespace tarnwick
