// An interval written as one text ("5 days"), split into its value and unit;
// the parts of an interval for the targets whose intervals hold one unit;
// whether an operand of date arithmetic is known to be a date or a timestamp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// "5   days" -> (string literal "5", Day). At least two words split at ASCII
// blanks, the second an interval unit; later words are ignored.
std::optional<std::pair<Expression, std::uint8_t>> split_interval_text(std::string_view text);

// One part of an interval: an amount in one unit. `value` is the amount when
// it is a whole number written as a literal.
struct IntervalPart {
  Expression amount;
  ast::IntervalUnit unit;
  std::optional<std::int64_t> value;
};

// The parts of an INTERVAL node: a text of whole numbers and unit words
// ('30 days', '1 day 2 hours', '-1 month'), or one amount with one unit
// (INTERVAL 1 MONTH, INTERVAL n DAY), or a unit span whose text gives each
// of its units (INTERVAL '1:30' HOUR TO MINUTE). Nothing for any other
// form: a fraction, a time of day ('01:30'), "ago", a unit word with
// no counterpart among year, month, week, day, hour, minute and second (and
// quarter after a unit keyword).
std::optional<std::vector<IntervalPart>> interval_parts(const Expression& interval);

// What the value of a date-arithmetic operand is known to be: a DATE
// literal, a cast to DATE or the current date; a TIMESTAMP literal, a cast
// to TIMESTAMP / DATETIME or the current timestamp; a text literal in the
// shape YYYY-MM-DD or YYYY-MM-DD HH:MM:SS. Anything else is unknown.
enum class TemporalOperand : std::uint8_t { Unknown, Date, Timestamp };
TemporalOperand temporal_operand(const Expression& e);

// Where a date plus or less a count of days is a date (PostgreSQL, DuckDB,
// and the MySQL form written for them, d + INTERVAL n DAY): whether the
// value is known to be a DATE. Beyond `temporal_operand`'s forms, a date
// moved so by days, the MIN or MAX of a date, a scalar subquery selecting
// one, and a CASE or COALESCE whose values are dates or NULL (one at least a
// date).
bool shown_date(const Expression& e);

// A TIME literal or a cast to TIME.
bool shows_time_of_day(const Expression& e);
// What a date may be moved by as a count of days: no moment, interval, text
// or time of day. A date less a value of unknown type may be the count of
// days between two dates, so a value `taken` from a date must show it is a
// number (a number literal, a cast to an integer type, a count, a length or
// a position, a number call such as ABS or TRUNC, the MIN, MAX or SUM of
// one, a CASE or COALESCE of them, or a subquery selecting one); one added
// may be a column too, or sums, differences, products and quotients of such
// values.
bool shows_day_count(const Expression& e, bool taken);

}  // namespace tarnwick
