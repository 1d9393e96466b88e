// Readers shared by the cross-dialect normalizers: UNNEST arguments,
// date-part names and codes, Vertica NULLS AUTO ordering. (The nodes they
// build come from tree/build.h.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

namespace ast {
struct Ordered;
}

// A copy of the array argument of the UNNEST call found in `e` (through
// aliases and the operands of + - * /), if any.
std::optional<Expression> find_unnest_argument(const Expression& e);

// The upper-case name of a date part written as a string, name or call
// (WEEK(MONDAY)); "DAY" for anything else.
std::string date_part_name(const Expression& e);

// Date-part unit codes: 0 YEAR, 1 QUARTER, 2 MONTH, 3 WEEK, 4 DAY, 5 HOUR,
// 6 MINUTE, 7 SECOND, 8 MILLISECOND, 9 MICROSECOND, 10 NANOSECOND.
std::uint8_t date_part_code(std::string_view upper_text);

// Fails on NULLS AUTO; otherwise gives an item without explicit NULL
// placement the placement its direction implies (descending: NULLS FIRST).
Result<void> check_vertica_nulls_auto(ast::Ordered& item, DialectType dialect);

}  // namespace tarnwick
