/*
 * Folds an identifier's name to upper or lower case as a case rule asks, or hands it back
 * unchanged. Upper-casing is a single call, while lower-casing goes through a helper that looks at
 * the characters around each capital sigma, because the right small letter depends on its place in
 * the word. The helpers work on byte offsets into UTF-8 text.
 */
#include "optimizer/identifier_case.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/shared_records.h"
#include "tokens/unicode.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

constexpr std::string_view kCapitalSigma = "\xCE\xA3";
constexpr std::string_view kFinalSigma = "\xCF\x82";

// The character that ends just before `end` / starts at `start`, or none.
std::optional<char32_t> char_before(std::string_view text, std::size_t end) {
  if (end == 0) return std::nullopt;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte: for a two-byte character
  // ending at 2, start goes from 1 to 0.
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const auto decoded = unicode::decode_utf8(text.substr(start, end - start));
  // Bytes that do not decode to exactly one character count as no character, and so as no letter.
  if (decoded.size() != 1) return std::nullopt;
  return decoded.front();
}

std::optional<char32_t> char_at(std::string_view text, std::size_t start) {
  if (start >= text.size()) return std::nullopt;
  std::size_t end = start + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  const auto decoded = unicode::decode_utf8(text.substr(start, end - start));
  if (decoded.size() != 1) return std::nullopt;
  return decoded.front();
}

bool is_letter(std::optional<char32_t> c) { return c && unicode::is_alphabetic(*c); }

// Lower case by the default full case conversion: context-free, except
// that a capital sigma ending a word (after a letter, before none) becomes
// the final small sigma.
std::string lower_with_final_sigma(std::string_view name) {
  // Without a capital sigma no context matters, and the whole name is lowered at once.
  if (name.find(kCapitalSigma) == std::string_view::npos) return unicode_lower(name);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = name.find(kCapitalSigma); at != std::string_view::npos;
       at = name.find(kCapitalSigma, at + kCapitalSigma.size())) {
    const std::size_t after = at + kCapitalSigma.size();
    // In ΟΔΟΣ the sigma follows a letter and ends the name, so it becomes ς. In ΣΑ it does not;
    // from stays put, and the sigma is lowered with the next piece.
    if (!is_letter(char_before(name, at)) || is_letter(char_at(name, after))) continue;
    out += unicode_lower(name.substr(from, at - from));
    out += kFinalSigma;
    from = after;
  }
  out += unicode_lower(name.substr(from));
  return out;
}

}  // namespace

ast::Identifier fold_identifier_case(ast::Identifier identifier, IdentifierCaseRule rule) {
  using R = IdentifierCaseRule;
  switch (rule) {
    case R::keep:
      return identifier;
    case R::lower_unquoted:
    case R::upper_unquoted:
      // Under the two unquoted rules quoting protects the name; the _all rules skip this test.
      if (identifier.quoted) return identifier;
      break;
    case R::lower_all:
    case R::upper_all:
      break;
  }
  const bool upper = rule == R::upper_unquoted || rule == R::upper_all;
  identifier.name = upper ? unicode_upper(identifier.name) : lower_with_final_sigma(identifier.name);
  return identifier;
}

}  // namespace tarnwick
