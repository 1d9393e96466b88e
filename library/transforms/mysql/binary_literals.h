// MySQL's hexadecimal (X'41', 0x41) and bit (B'01') literals: binary strings
// whose bytes the text spells, read as a number in numeric context and as a
// string in string context. The readers here give a literal's bytes as
// hexadecimal digits, its value as a number and as a text, for the source
// passes that write the form a target reads with MySQL's value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "expressions/expression.h"

namespace tarnwick::mysql_literals {

// The bytes of a hexadecimal or bit literal as an even count of hexadecimal
// digits (a bit literal filled with zero bits on the left to whole bytes);
// nothing for any other node.
std::optional<std::string> binary_literal_digits(const Expression& node);

// The unsigned value of the bytes, when they fit 64 bits.
std::optional<std::uint64_t> digits_value(const std::string& digits);

// The bytes as a text, when they are well-formed UTF-8 without a NUL.
std::optional<std::string> digits_text(const std::string& digits);

}  // namespace tarnwick::mysql_literals
