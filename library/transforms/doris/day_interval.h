// The day intervals of the Doris rewrites, also written by the StarRocks
// rewrites: the calls whose day amount becomes an INTERVAL, and the interval
// itself.
#pragma once

#include <array>

#include "expressions/expression.h"
#include "transforms/mysql/family_calls.h"

namespace tarnwick {

// ADDDATE / DATE_ADD / DATE_SUB / SUBDATE of a plain amount as DATE_ADD or
// DATE_SUB with INTERVAL amount DAY: rows that Doris and StarRocks add to
// the MySQL-compatible calls.
inline constexpr std::array kDayAmountCalls = std::to_array<mysql_family::CallRow>({
    {"ADDDATE", 2, 2, mysql_family::Shape::DayInterval, "DATE_ADD"},
    {"DATE_ADD", 2, 2, mysql_family::Shape::DayInterval, "DATE_ADD"},
    {"DATE_SUB", 2, 2, mysql_family::Shape::DayInterval, "DATE_SUB"},
    {"SUBDATE", 2, 2, mysql_family::Shape::DayInterval, "DATE_SUB"},
});
static_assert(keys_ascending(kDayAmountCalls));

// INTERVAL amount DAY.
Expression make_day_interval(Expression amount);

}  // namespace tarnwick
