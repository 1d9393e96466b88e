// The upper-case word of each interval unit (DAY, MONTH, ...), as the
// PostgreSQL and Redshift transforms write it in interval texts and unit
// arguments.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

inline constexpr std::array<std::string_view, 11> kIntervalUnitWords = {
    "YEAR",   "QUARTER", "MONTH",       "WEEK",        "DAY",       "HOUR",
    "MINUTE", "SECOND",  "MILLISECOND", "MICROSECOND", "NANOSECOND"};

constexpr std::string_view interval_unit_word(ast::IntervalUnit unit) {
  return kIntervalUnitWords[static_cast<std::size_t>(unit)];
}

}  // namespace tarnwick
