// MAKE_TIME(hour, minute, seconds) as TIMEFROMPARTS(hour, minute, seconds,
// fraction, precision): T-SQL takes whole seconds and the fraction apart.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// The whole seconds and microseconds of a constant seconds argument (a
// number, through parentheses and floating casts), rounded to the nearest
// microsecond; nothing for other arguments, negative or too large values.
std::optional<std::pair<std::int64_t, std::int64_t>> seconds_literal_parts(const Expression& e);

// The TIMEFROMPARTS call of the arguments h, m, s: split at rewrite time for
// a constant s, with arithmetic in the SQL otherwise.
Expression make_time_as_timefromparts(std::vector<Expression> args);

}  // namespace tarnwick
