// What the date rules (arithmetic, differences, formats, CONVERT) share:
// unit arguments read as text and as interval units, the interval shapes
// the targets write, the date and timestamp casts, and format arguments
// translated between the pattern notations (transforms/format_tokens.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/context.h"
#include "transforms/format_tokens.h"

namespace tarnwick::scalar {

// ------------------------------------------------------------ units
// The text of a unit argument, ASCII upper-cased: a string literal's text,
// an identifier's, column's or variable's name; empty for anything else
// and for a text that is not one word (it could not be written bare).
std::string unit_text(const Expression& e);
// The interval unit a full unit name spells (YEAR ... NANOSECOND); none
// for any other text.
std::optional<ast::IntervalUnit> interval_unit_of(std::string_view text);
// The unit a text names, read as DAY when it names none.
ast::IntervalUnit interval_unit_or_day(std::string_view text);
std::string_view interval_unit_keyword(ast::IntervalUnit unit);
// Whether the unit counts whole days or more (DAY, WEEK, MONTH, QUARTER,
// YEAR): added to a DATE, such an amount keeps it a date in MySQL.
bool whole_days_or_more(ast::IntervalUnit unit);
Expression unit_identifier(std::string_view text);

// ------------------------------------------------------------ times
// The signed microseconds of a time text `[-]h:mm:ss[.ffffff]` (the hours
// of up to six digits); none for any other text.
std::optional<std::int64_t> time_text_microseconds(std::string_view text);

// ------------------------------------------------------------ intervals
// INTERVAL amount UNIT (the amount an expression).
Expression value_interval(Expression amount, ast::IntervalUnit unit);
// INTERVAL 'text' with the unit inside the text.
Expression text_interval(std::string text);
// The interval of `amount` units for targets that read the unit inside the
// text: INTERVAL '5 DAY' for a literal amount, INTERVAL '1 DAY' * amount
// for any other, so that a column amount keeps its value.
Expression amount_text_interval(Expression amount, std::string_view unit_keyword);
// Whether an integer-literal amount times k leaves 64 bits (the caller then
// keeps its call rather than write a wrong product).
bool scale_overflows(const Expression& amount, std::int64_t k);

// ------------------------------------------------------------ types and casts
ast::DataType date_type();
ast::DataType timestamp_type();
bool is_string_literal(const Expression& e);
// Whether `e` is the text SQLite's date functions read as the present
// moment in UTC: 'now' in any case, nothing around it.
bool is_now_text(const Expression& e);
// SQLite's 'now' with the modifiers that follow it, as the target's UTC
// timestamp with each applied in turn: '+n days' (hours, minutes, seconds,
// a whole signed count), '+n months' and '+n years' (the day of the month
// kept and carried into the next month where it overflows, as SQLite
// does), 'start of day', 'start of month' and 'start of year', and
// 'weekday N' (on to the next day whose weekday is N, Sunday 0). Of any
// other modifier, no moment and that modifier's text in `refused`.
struct SqliteNowMoment {
  std::optional<Expression> moment;
  std::string refused;
};
Result<SqliteNowMoment> sqlite_now_moment(std::vector<Expression>& modifiers, const NormalizationContext& c);
// The same modifiers applied to the moment `ts` (a normalized timestamp of
// the target) in place of the clock.
Result<SqliteNowMoment> sqlite_moment_of(Expression ts, std::vector<Expression>& modifiers,
                                         const NormalizationContext& c);
// CAST(e AS t) for a string literal; any other `e` unchanged.
Expression cast_if_string(Expression e, ast::DataType t);
// CAST(CAST(e AS inner) AS DATE) for a string literal; others unchanged.
Expression date_via_if_string(Expression e, ast::DataType inner);
// CAST('text' AS DATE) for a string or DATE literal; others unchanged.
Expression cast_date_literal(Expression e);
// `e` when it already is a cast to `t`, else CAST(e AS t).
Expression ensure_cast(Expression e, const ast::DataType& t);
Expression try_cast(Expression e, ast::DataType t);

// ------------------------------------------------------------ formats
// The converted format of a string-literal argument as a new literal;
// Unsupported under strict when the format is not a literal or holds a
// token without an equivalent; otherwise the nearest form (none for a
// non-literal: the caller keeps what it has).
Result<std::optional<Expression>> converted_format_arg(const Expression& format, FormatStyle from,
                                                       FormatStyle to, std::string_view function,
                                                       const NormalizationContext& c);
// The moment `value` as text by `format` (a pattern in the notation `from`,
// translated where it is a literal) in the target's call of
// `moment_text_call`, which must have a name; a pattern it cannot spell is
// reported as of `function`.
Result<Expression> moment_as_text(Expression value, Expression format, FormatStyle from,
                                  const NormalizationContext& c, std::string_view function = "DATE_FORMAT");
// T-SQL's FORMAT(moment, pattern) with a literal .NET date pattern in the
// target's call of `moment_text_call`; a culture, a non-literal pattern or
// a standard or number pattern is reported and left to the rules by name.
Result<Expression> net_date_format_as_moment_text(Expression node, const NormalizationContext& c);

}  // namespace tarnwick::scalar
