/*
 * Turns hex and bit literals into a string of hex digits, and such a string into a number or a
 * text. binary_literal_digits does the first step; digits_value and digits_text are alternative
 * readings of its kind of result, and give none where the digits do not fit that reading.
 */
#include "transforms/mysql/binary_literals.h"

#include <variant>

#include "expressions/nodes/leaves.h"
#include "text.h"
#include "tree/number_literal.h"

namespace tarnwick::mysql_literals {

std::optional<std::string> binary_literal_digits(const Expression& node) {
  const auto* literal = node.get_if<Kind::Literal>();
  if (!literal) return std::nullopt;
  const std::string* text = nullptr;
  if (const auto* hex = std::get_if<ast::Literal::HexString>(&literal->value)) {
    text = &hex->_0;
  } else if (const auto* quoted = std::get_if<ast::Literal::QuotedHexString>(&literal->value)) {
    text = &quoted->_0;
  } else if (const auto* bits = std::get_if<ast::Literal::BitString>(&literal->value)) {
    // b'' is the empty string of bytes, as X'' is.
    if (bits->_0.empty()) return std::string();
    return bit_string_hex_digits(bits->_0);
  }
  if (!text) return std::nullopt;
  for (char c : *text) {
    if (!is_hex_digit(c)) return std::nullopt;
  }
  // 0x141 is the bytes 01 41.
  return text->size() % 2 ? "0" + *text : *text;
}

std::optional<std::uint64_t> digits_value(const std::string& digits) {
  std::uint64_t value = 0;
  std::size_t significant = 0;
  for (char c : digits) {
    const int d = hex_digit_value(c);
    if (d < 0) return std::nullopt;
    // Leading zeros do not count toward the limit: 000F is 15, and no digits at all give 0.
    if (value == 0 && d == 0) continue;
    // Sixteen hex digits fill 64 bits; a seventeenth would overflow the value.
    if (++significant > 16) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(d);
  }
  return value;
}

std::optional<std::string> digits_text(const std::string& digits) {
  std::string bytes;
  bytes.reserve(digits.size() / 2);
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    const int high = hex_digit_value(digits[i]);
    const int low = hex_digit_value(digits[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    const char byte = static_cast<char>(high * 16 + low);
    // A zero byte has no text here, so 410042 gives none.
    if (byte == '\0') return std::nullopt;
    bytes.push_back(byte);
  }
  // Checked once all bytes are there, since a character may span several: C3A9 is one character,
  // C3 alone gives none.
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Char c = decode_utf8_char(bytes, i);
    if (c.length == 0) return std::nullopt;
    i += c.length;
  }
  return bytes;
}

}  // namespace tarnwick::mysql_literals
