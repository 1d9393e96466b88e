// Constructors and readers shared by the cross-dialect normalizers: UNNEST
// arguments, column references, date-part names and codes, Vertica NULLS
// AUTO ordering, AT TIME ZONE and ClickHouse time calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialects/dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

namespace ast {
struct Ordered;
}

// A copy of the array argument of the UNNEST call found in `e` (through
// aliases and the operands of + - * /), if any.
std::optional<Expression> find_unnest_argument(const Expression& e);

// `table.name` as a column, or the bare identifier `name` without a table.
Expression make_column_reference(std::string name, std::optional<std::string> table);

// The upper-case name of a date part written as a string, name or call
// (WEEK(MONDAY)); "DAY" for anything else.
std::string date_part_name(const Expression& e);

// Date-part unit codes: 0 YEAR, 1 QUARTER, 2 MONTH, 3 WEEK, 4 DAY, 5 HOUR,
// 6 MINUTE, 7 SECOND, 8 MILLISECOND, 9 MICROSECOND, 10 NANOSECOND.
std::uint8_t date_part_code(std::string_view upper_text);

// Fails on NULLS AUTO; otherwise gives an item without explicit NULL
// placement the placement its direction implies (descending: NULLS FIRST).
Result<void> check_vertica_nulls_auto(ast::Ordered& item, DialectType dialect);

Expression make_at_time_zone(Expression e, Expression zone);
Expression make_now64_call(Expression precision, std::vector<std::string> trailing_comments);
Expression make_to_time64_call(Expression precision, std::vector<std::string> trailing_comments);

}  // namespace tarnwick
