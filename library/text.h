// ASCII case folding, the one place where letters change case.
//
// SQL words are matched case-insensitively over ASCII letters only: bytes
// outside A-Z / a-z (digits, punctuation, every byte of a multi-byte UTF-8
// character) are left as they are, so "é" never matches "É".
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

// The one quoting routine for text written back as SQL: `text` between
// `quote` characters, each `quote` inside it doubled. Used for string
// literals ('...') and for names quoted with " or ` when statement text is
// rebuilt from tokens, and by the generator's standard string escapes.
inline void append_quoted_text(std::string& out, std::string_view text, char quote) {
  out.push_back(quote);
  for (char c : text) {
    if (c == quote) out.push_back(quote);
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

}  // namespace tarnwick
