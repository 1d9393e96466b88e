// Date arithmetic written for SQLite, which has no INTERVAL: d + INTERVAL
// '1 month' and DATE_ADD(d, INTERVAL 1 MONTH) as datetime(d, '+1 months')
// or date(d, '+1 months'). SQLite keeps dates and timestamps as text; which
// of the two the result is follows the source (`SqliteDateResult`).
//
// The parts apply as the sources apply them: months (years and quarters in
// months), then days (weeks in days), then the time of day. SQLite moves a
// month's end into the next month (2024-01-31 plus a month is 2024-03-02)
// where the sources keep to the last day (2024-02-29): a value whose day
// may pass 28 takes the earlier of that and the target month's last day
// (at the value's time of day).
#pragma once

#include <cstdint>
#include <string>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

enum class SqliteDateResult : std::uint8_t {
  // Date plus interval is a timestamp whatever the operand (datetime()),
  // and a known date plus or minus a whole number is a date moved by days.
  Timestamp,
  // A DATE moved by whole days or more stays a date (date()), a timestamp
  // or a date moved by a time of day is a timestamp (datetime()); an
  // operand of unknown type (not a literal, a cast, the current date or
  // time) moved by whole days or more is a date where its text has a
  // date's length of 10, else a timestamp, chosen when the query runs.
  OfOperand,
};

// `node` (an addition or subtraction of an interval, DATE_ADD / DATE_SUB /
// ADDDATE / SUBDATE of an interval) as SQLite's date functions; any other
// node unchanged. Interval forms with no modifier are refused.
Result<Expression> sqlite_date_arithmetic(Expression node, SqliteDateResult result,
                                          const std::string& dialect);

}  // namespace tarnwick
