// Unsigned 32-bit values read from number literals, for rewrites that take a
// length or a count from the arguments of a call they rebuild.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "expressions/expression.h"

namespace tarnwick {

// An optional "+" and one or more decimal digits whose value fits 32 bits;
// none for any other text (a sign "-", a point, an exponent, spaces).
std::optional<std::uint32_t> unsigned_decimal_u32(std::string_view text);

// The value of a number literal written as `unsigned_decimal_u32` reads;
// none for any other node, string literals holding digits included.
std::optional<std::uint32_t> number_literal_as_u32(const Expression& e);

}  // namespace tarnwick
