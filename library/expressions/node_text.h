// Values and texts read off small nodes: the integer of a number literal and
// the dotted name of a column reference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "expressions/expression.h"

namespace tarnwick {

// The integer of a number literal written as an optional sign and digits
// that fits in 64 bits; none for anything else (1.0, 1e3, overflow, ...).
std::optional<std::int64_t> number_literal_value(const Expression& expression);

// "col", "tbl.col", or for a dot access "<dotted this>.<field>"; empty for
// every other kind.
std::string dotted_column_name(const Expression& expression);

}  // namespace tarnwick
