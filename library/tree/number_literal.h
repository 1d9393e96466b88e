// Number literals read by rewrites: a signed literal's text, unsigned
// 32-bit values for rewrites that take a length or a count from the
// arguments of a call they rebuild, the digits of a whole number, and the
// bytes of a bit string.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "expressions/expression.h"

namespace tarnwick {

// A number literal, or one under a single negation (-5 is a negation of the
// literal 5): the literal's text as written and whether it is negated.
struct SignedNumberLiteral {
  const std::string* text;
  bool negative;

  // The text with a leading "-" when negated.
  std::string signed_text() const { return negative ? "-" + *text : *text; }
};

// None for any other node: a negation of something else, a double
// negation, a parenthesized literal, a string literal holding digits.
std::optional<SignedNumberLiteral> signed_number_literal(const Expression& e);

// The value of a literal of 1 to 18 decimal digits (no point, sign or
// exponent), or of its negation; none for any other node.
std::optional<std::int64_t> signed_whole_number(const Expression& e);

// The integer of a whole number literal, a negative one written -n
// included; none for the least 64-bit integer, whose magnitude has no
// 64-bit value, and for any other node.
std::optional<std::int64_t> signed_integer_literal(const Expression& e);

// An optional "+" and one or more decimal digits whose value fits 32 bits;
// none for any other text (a sign "-", a point, an exponent, spaces).
std::optional<std::uint32_t> unsigned_decimal_u32(std::string_view text);

// The value of a number literal written as `unsigned_decimal_u32` reads;
// none for any other node, string literals holding digits included.
std::optional<std::uint32_t> number_literal_as_u32(const Expression& e);

// The digits of a number or text literal that is a whole number without a
// sign, a point or blanks, leading zeros dropped; empty for any other node
// (a parenthesized literal included).
std::string_view whole_number_digits(const Expression& e);

// The hexadecimal digits of a bit string's bytes, the bits filled with
// zeros on the left to whole bytes (B'101' is the byte 05); none for no
// bits or a character other than 0 and 1.
std::optional<std::string> bit_string_hex_digits(std::string_view bits);

}  // namespace tarnwick
