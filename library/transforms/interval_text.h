// An interval written as one text ("5 days"), split into its value and unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "expressions/expression.h"

namespace tarnwick {

// "5   days" -> (string literal "5", Day). At least two words split at ASCII
// blanks, the second an interval unit; later words are ignored.
std::optional<std::pair<Expression, std::uint8_t>> split_interval_text(std::string_view text);

}  // namespace tarnwick
