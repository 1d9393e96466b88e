// Number literals read by rewrites: a signed literal's text, and unsigned
// 32-bit values for rewrites that take a length or a count from the
// arguments of a call they rebuild.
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

// An optional "+" and one or more decimal digits whose value fits 32 bits;
// none for any other text (a sign "-", a point, an exponent, spaces).
std::optional<std::uint32_t> unsigned_decimal_u32(std::string_view text);

// The value of a number literal written as `unsigned_decimal_u32` reads;
// none for any other node, string literals holding digits included.
std::optional<std::uint32_t> number_literal_as_u32(const Expression& e);

}  // namespace tarnwick
