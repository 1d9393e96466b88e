// Date arithmetic written with + and - turned into explicit calls: a date
// plus or minus an interval as DATEADD(unit, amount, date); for the sources
// whose date plus a number counts days (PostgreSQL's family, Spark:
// `date_number_arithmetic_in_days` of their settings) also a date minus a
// date as DATEDIFF(DAY, start, end) and a date plus or minus a whole number
// as DATEADD(DAY, n, date).
#pragma once

#include <cstdint>
#include <optional>

#include "dialect_type.h"
#include "expressions/expression.h"

namespace tarnwick {

// For an `Add` or `Sub` node: the call that replaces it, or none to leave
// it. The operands are copied.
std::optional<Expression> rewrite_date_arithmetic(const Expression& node, DialectType read);

// The amount and unit code (tokens/interval_units.h) of an interval operand:
// an INTERVAL literal or a cast to INTERVAL.
struct IntervalAmount {
  Expression amount;
  std::uint8_t unit = 4;
};
std::optional<IntervalAmount> interval_amount_and_unit(const Expression& e);

Expression date_add_from_interval(Expression date, const Expression& interval, bool negate);
Expression date_add_days(Expression date, Expression amount, bool negate);
Expression interval_amount_expression(Expression amount, bool negate);
bool is_integer_operand(const Expression& e);
bool is_date_valued(const Expression& e);

}  // namespace tarnwick
