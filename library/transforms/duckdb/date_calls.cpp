// DuckDB call rules for dates and times: conversions of text with a format,
// constructors from parts, the current date and time, arithmetic and
// differences by a named unit, date parts and calendar boundaries.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/date_arithmetic/date_arithmetic.h"
#include "transforms/duckdb/call_rules.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/interval_text.h"
#include "transforms/refusal.h"
#include "transforms/shared/clickhouse_date_calls.h"
#include "unicode_case.h"

namespace tarnwick::duckdb_calls {

namespace {

using K = Kind;
using DT = ast::DataType;
using F = ast::DateTimeField;
using U = ast::IntervalUnit;
using namespace duckdb_build;
using Whens = std::vector<std::tuple<Expression, Expression>>;

// Gives access to the arguments inside the node itself. Rules take them by move, so every decision
// to return the call unchanged has to fall before the first move.
std::vector<Expression>& args_of(Expression& call) { return call.get<K::Function>().args; }

DT date_type() { return DT{DT::Date{}}; }
DT time_type() { return DT{DT::Time{}}; }
// No precision, and false for the time zone flag; the two rules that need a zone-aware timestamp
// build the type with true instead.
DT timestamp_type() { return DT{DT::Timestamp{std::nullopt, false}}; }
// For DuckDB type names written out as text, such as TIMESTAMP_NS and TIMESTAMPTZ.
DT custom(const char* name) { return DT{DT::Custom{name}}; }

Expression extract(F field, Expression value) {
  ast::ExtractFunc e;
  e.this_ = std::move(value);
  e.field = std::move(field);
  return Expression::make<K::Extract>(std::move(e));
}

// The unit of a date-part call as text, upper-cased: a string literal, an
// identifier, a column's own name or a variable; none for anything else.
std::optional<std::string> unit_text(const Expression& unit) {
  if (const std::string* s = string_text(unit)) return unicode_upper(*s);
  if (const auto* id = unit.get_if<K::Identifier>()) return unicode_upper(id->name);
  if (const auto* c = unit.get_if<K::Column>()) return unicode_upper(c->name.name);
  if (const auto* v = unit.get_if<K::Var>()) return unicode_upper(v->this_);
  return std::nullopt;
}

// ------------------------------------------------------------ conversions

template <bool Date>
Result<Expression> to_date_or_time(Expression call) {
  auto& a = args_of(call);
  const DT to = Date ? date_type() : time_type();
  if (a.size() == 1) return cast(std::move(a[0]), to);
  if (a.size() == 2) {
    TW_TRY(Expression format, convert_format_literal(std::move(a[1])));
    return cast(duckdb_build::call("STRPTIME", std::move(a[0]), std::move(format)), to);
  }
  return call;
}

// Three arguments are year, month and day; the other forms behave as TO_DATE does.
Result<Expression> date(Expression call) {
  auto& a = args_of(call);
  if (a.size() == 3) return make_function_expression("MAKE_DATE", std::move(a));
  return to_date_or_time<true>(std::move(call));
}

// The second argument is taken as the format and normalized in place, and the list then moves to
// the new function in its existing order. A call without a format stays as it is.
template <const char* Name>
Result<Expression> strf_with_percent(Expression call) {
  auto& a = args_of(call);
  if (a.size() < 2) return call;
  a[1] = normalize_percent_format(a[1]);
  return make_function_expression(Name, std::move(a));
}
// Named arrays are needed because a string literal cannot be a template argument for a `const
// char*` parameter.
constexpr char kStrftime[] = "STRFTIME";
constexpr char kStrptime[] = "STRPTIME";

Result<Expression> current_timestamp(Expression) {
  return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{});
}

// The current timestamp carries a time zone in DuckDB. AT TIME ZONE 'UTC' turns it into a plain
// timestamp showing UTC clock time, whatever the session's zone is.
Result<Expression> sysdate(Expression) {
  return make_at_time_zone(Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{}),
                           make_string_literal("UTC"));
}

Result<Expression> current_date(Expression) { return Expression::unit(K::CurrentDate); }

// UNIX_TIMESTAMP() is the epoch of now; with an argument the call is
// renamed EPOCH by the rename table before this rule is asked.
Result<Expression> unix_timestamp_now(Expression call) {
  if (!call.get<K::Function>().args.empty()) return call;
  std::vector<Expression> args;
  args.push_back(Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{}));
  return make_function_expression("EPOCH", std::move(args));
}

// ------------------------------------------------------------ arithmetic

// A unit this does not know is refused: taking it for days would add the
// wrong amount.
Result<Expression> date_add(std::vector<Expression> a) {
  // A unit that unit_text cannot read matches none of the names below and so ends in the refusal.
  const std::string unit = unit_text(a[0]).value_or(std::string());
  Expression amount = std::move(a[1]);
  Expression ts = std::move(a[2]);
  std::optional<U> u;
  if (unit == "DAY" || unit == "DAYS" || unit == "DD" || unit == "D") u = U::Day;
  if (unit == "YEAR" || unit == "YYYY" || unit == "YY") u = U::Year;
  if (unit == "MONTH" || unit == "MON" || unit == "MM") u = U::Month;
  // Counted in months: DATEADD(QUARTER, 2, d) adds 2 * 3 = 6 months. Using Month also lets the
  // date check further down cover quarters.
  if (unit == "QUARTER" || unit == "QTR") {
    u = U::Month;
    amount = make_binary<K::Mul>(std::move(amount), number(3));
  }
  // Counted in days for the same reason, so adding 2 weeks is adding 14 days and a date operand
  // can stay a date.
  if (unit == "WEEK" || unit == "WK") {
    u = U::Day;
    amount = make_binary<K::Mul>(std::move(amount), number(7));
  }
  if (unit == "HOUR" || unit == "HH") u = U::Hour;
  if (unit == "MINUTE" || unit == "MIN" || unit == "MI") u = U::Minute;
  if (unit == "SECOND" || unit == "SEC" || unit == "SS") u = U::Second;
  if (unit == "MILLISECOND" || unit == "MS") u = U::Millisecond;
  if (unit == "MICROSECOND" || unit == "US") u = U::Microsecond;
  // DuckDB intervals stop at microseconds, so an interval would lose the amount. The value becomes
  // an integer count of nanoseconds since the epoch, the amount is added, and a nanosecond
  // timestamp is built from the sum.
  if (unit == "NANOSECOND" || unit == "NS") {
    Expression ns = duckdb_build::call("EPOCH_NS", cast(std::move(ts), custom("TIMESTAMP_NS")));
    return duckdb_build::call("MAKE_TIMESTAMP_NS", make_binary<K::Add>(std::move(ns), std::move(amount)));
  }
  if (!u) return refuse("DATEADD with the unit '" + unit + "'", "duckdb");
  // A date plus days or months stays a date in the source; DuckDB makes it a
  // timestamp, so a known date is cast back.
  // A text operand has no type of its own in DuckDB's arithmetic: a date
  // text is read as a DATE, any other as a TIMESTAMP.
  if (string_text(ts)) {
    // The kind of the text is read before the cast moves ts away.
    DT type = temporal_operand(ts) == TemporalOperand::Date ? DT{DT::Date{}} : timestamp_type();
    ts = cast(std::move(ts), std::move(type));
  }
  // Asked after a text operand has received its cast and before ts is moved into the sum. Hours
  // and smaller units are left out because casting back to DATE would drop the time they add.
  const bool date_result = (u == U::Day || u == U::Month || u == U::Year) && is_date_valued(ts);
  Expression sum = make_binary<K::Add>(std::move(ts), interval(std::move(amount), *u));
  if (date_result) return cast(std::move(sum), ast::DataType(ast::DataType::Date{}));
  return sum;
}

// Arguments are unit, start, end, and the result counts from start to end, negative when end is
// earlier. Weeks and nanoseconds have their own forms; other units go to DATE_DIFF in upper case
// without a check here.
Expression date_diff(std::vector<Expression> a) {
  const std::string unit = unit_text(a[0]).value_or(std::string());
  Expression start = std::move(a[1]);
  Expression end = std::move(a[2]);
  if (unit == "WEEK" || unit == "WK") {
    // Both ends are moved back to the Monday of their week, so the count is of week starts
    // crossed. A Sunday and the Monday after it are one day apart but truncate to Mondays seven
    // days apart, which gives 1.
    auto trunc = [](Expression e) {
      return duckdb_build::call("DATE_TRUNC", make_string_literal("WEEK"), cast(std::move(e), date_type()));
    };
    return duckdb_build::call("DATE_DIFF", make_string_literal("WEEK"), trunc(std::move(start)),
                              trunc(std::move(end)));
  }
  if (unit == "NANOSECOND" || unit == "NS") {
    auto ns = [](Expression e) {
      return duckdb_build::call("EPOCH_NS", cast(std::move(e), custom("TIMESTAMP_NS")));
    };
    // End comes first because this is a subtraction, while DATE_DIFF takes the start first.
    return make_binary<K::Sub>(ns(std::move(end)), ns(std::move(start)));
  }
  // A bare string literal has no date type of its own, so each end written as text is read as a
  // DATE.
  if (string_text(start)) start = cast(std::move(start), date_type());
  if (string_text(end)) end = cast(std::move(end), date_type());
  return duckdb_build::call("DATE_DIFF", make_string_literal(unit), std::move(start), std::move(end));
}

Result<Expression> date_add_call(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  // The whole vector is handed over, and the order expected is unit, amount, value. The count was
  // checked just above because date_add indexes all three without looking.
  return date_add(std::move(a));
}

Result<Expression> date_diff_call(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  return date_diff(std::move(a));
}

// DATE_ADD and DATE_SUB with two arguments turn into + and -. The second operand is used as it
// stands, so an interval must already be one. Calls with other counts are left alone.
template <K Op>
Result<Expression> plain_arithmetic(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  return make_binary<Op>(std::move(a[0]), std::move(a[1]));
}

// ------------------------------------------------------------ date parts

Result<Expression> date_part(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  const std::optional<std::string> unit = unit_text(a[0]);
  Expression value = std::move(a[1]);
  // A unit that is itself an expression cannot be mapped here, so DATE_PART receives it and
  // resolves it when the query runs.
  if (!unit) return duckdb_build::call("DATE_PART", std::move(a[0]), std::move(value));
  const std::string& u = *unit;
  // The unit is already upper-cased, so the words in these lists must be written in upper case to
  // match.
  auto is = [&u](std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
      if (u == w) return true;
    return false;
  };
  if (is({"D", "DD", "DAY", "DAYOFMONTH"})) return extract(F::Day{}, std::move(value));
  if (is({"YY", "YEAR", "YYYY"})) return extract(F::Year{}, std::move(value));
  if (is({"MM", "MON", "MONTH"})) return extract(F::Month{}, std::move(value));
  if (is({"HH", "HOUR"})) return extract(F::Hour{}, std::move(value));
  if (is({"MI", "MIN", "MINUTE"})) return extract(F::Minute{}, std::move(value));
  if (is({"SS", "SEC", "SECOND"})) return extract(F::Second{}, std::move(value));
  if (is({"MS", "MILLISECOND"})) return extract(F::Millisecond{}, std::move(value));
  if (is({"US", "MICROSECOND"})) return extract(F::Microsecond{}, std::move(value));
  if (is({"WK", "WEEK"})) return extract(F::Week{}, std::move(value));
  if (is({"QTR", "QUARTER"})) return extract(F::Quarter{}, std::move(value));
  if (is({"DOW", "DAYOFWEEK"})) return extract(F::DayOfWeek{}, std::move(value));
  if (is({"DOY", "DAYOFYEAR"})) return extract(F::DayOfYear{}, std::move(value));
  if (is({"TIMEZONE_HOUR"})) return extract(F::TimezoneHour{}, std::move(value));
  if (is({"TIMEZONE_MINUTE"})) return extract(F::TimezoneMinute{}, std::move(value));
  // The ISO weekday runs from Monday 1 to Sunday 7, unlike DuckDB's plain day of week, where
  // Sunday is 0.
  if (is({"DAYOFWEEKISO", "DAYOFWEEK_ISO"})) return extract(F::Custom{"ISODOW"}, std::move(value));
  // %V gives the ISO week as two-digit text, and the cast turns "01" into 1.
  if (is({"WEEKISO"}))
    return cast(duckdb_build::call("STRFTIME", std::move(value), make_string_literal("%V")), DT{DT::Int{}});
  // %G is the year the ISO week belongs to, which can differ from the calendar year: a Monday 30
  // December lies in week 1 of the next year.
  if (is({"YEAROFWEEK", "YEAROFWEEKISO"}))
    return cast(duckdb_build::call("STRFTIME", std::move(value), make_string_literal("%G")), DT{DT::Int{}});
  // The cast to TIMESTAMP_NS comes first so that %n has all nine digits to print; the text then
  // becomes a number.
  if (is({"NS", "NANOSECOND", "NANOSECONDS"}))
    return cast(duckdb_build::call("STRFTIME", cast(std::move(value), custom("TIMESTAMP_NS")),
                                   make_string_literal("%n")),
                DT{DT::BigInt{}});
  // EPOCH returns a floating-point number with fractional seconds, so the cast makes it whole. The
  // finer-grained EPOCH functions below return integers and need none.
  if (is({"EPOCH", "EPOCH_SECOND"}))
    return cast(duckdb_build::call("EPOCH", std::move(value)), DT{DT::BigInt{}});
  if (is({"EPOCH_MILLISECOND", "EPOCH_MILLISECONDS"}))
    return duckdb_build::call("EPOCH_MS", std::move(value));
  if (is({"EPOCH_MICROSECOND", "EPOCH_MICROSECONDS"}))
    return duckdb_build::call("EPOCH_US", std::move(value));
  if (is({"EPOCH_NANOSECOND", "EPOCH_NANOSECONDS"})) return duckdb_build::call("EPOCH_NS", std::move(value));
  // Any other word is passed on as a field name of its own, and DuckDB accepts or rejects it.
  return extract(F::Custom{u}, std::move(value));
}

// ------------------------------------------------------------ calendar boundaries

constexpr std::string_view kDayCodes[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// The ISO number (Monday 1) of a day name: a number literal for a string
// literal naming a day, else a CASE over the name's first two letters.
Expression day_number(Expression day) {
  // Just the first two letters count, in any case: 'Friday' and 'fr' both match FR at index 4 and
  // give 5. A literal that matches no code continues to the CASE below.
  if (const std::string* s = string_text(day)) {
    const std::string upper = unicode_upper(*s);
    for (std::size_t i = 0; i < 7; ++i)
      if (upper.size() >= 2 && upper.compare(0, 2, kDayCodes[i]) == 0)
        return number(static_cast<long long>(i) + 1);
  }
  Whens whens;
  for (std::size_t i = 0; i < 7; ++i) {
    ast::UnaryFunc up;
    // Copied on each pass, since the same name is tested against all seven codes.
    up.this_ = day;
    Expression test = duckdb_build::call("STARTS_WITH", Expression::make<K::Upper>(std::move(up)),
                                         make_string_literal(std::string(kDayCodes[i])));
    whens.emplace_back(std::move(test), number(static_cast<long long>(i) + 1));
  }
  // There is no ELSE, so a name that fits no code yields NULL, and so does the date computed from
  // it.
  return searched_case(std::move(whens), std::nullopt);
}

// The days to add are (n - ISODOW(d) + 6) % 7 + 1, from 1 to 7. From a Wednesday (3) to Monday (1)
// that is 4 % 7 + 1 = 5. On the named day itself it is 6 % 7 + 1 = 7, so the result is a week
// later and not d.
Result<Expression> next_day(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  Expression d = std::move(a[0]);
  Expression n = day_number(std::move(a[1]));
  Expression p1 = paren(make_binary<K::Sub>(std::move(n), duckdb_build::call("ISODOW", d)));
  // Adding 6 keeps the left side of % from going negative: the smallest difference is 1 - 7 = -6.
  // The remainder would otherwise take a minus sign and give a wrong step.
  Expression p2 = paren(make_binary<K::Add>(std::move(p1), number(6)));
  Expression p3 = paren(make_binary<K::Mod>(std::move(p2), number(7)));
  Expression p4 = paren(make_binary<K::Add>(std::move(p3), number(1)));
  // A date plus an interval is a timestamp in DuckDB, hence the cast back to DATE.
  return cast(make_binary<K::Add>(std::move(d), interval(std::move(p4), U::Day)), date_type());
}

// Mirror image of next_day, with the difference turned round and the step subtracted. From a
// Wednesday (3) back to Monday (1) it is (3 - 1 + 6) % 7 + 1 = 2 days; the named day itself goes
// back a full 7.
Result<Expression> previous_day(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  Expression d = std::move(a[0]);
  Expression n = day_number(std::move(a[1]));
  Expression p1 = paren(make_binary<K::Sub>(duckdb_build::call("ISODOW", d), std::move(n)));
  Expression p2 = paren(make_binary<K::Add>(std::move(p1), number(6)));
  Expression p3 = paren(make_binary<K::Mod>(std::move(p2), number(7)));
  Expression p4 = paren(make_binary<K::Add>(std::move(p3), number(1)));
  return cast(make_binary<K::Sub>(std::move(d), interval(std::move(p4), U::Day)), date_type());
}

// A call without a unit is already what DuckDB offers and stays unchanged. The unit is recognized
// when written as a bare word, which may arrive as an identifier or a column.
Result<Expression> last_day(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  std::string unit;
  if (const auto* id = a[1].get_if<K::Identifier>()) unit = unicode_upper(id->name);
  if (const auto* c = a[1].get_if<K::Column>()) unit = unicode_upper(c->name.name);
  Expression d = std::move(a[0]);
  if (unit == "MONTH") return duckdb_build::call("LAST_DAY", std::move(d));
  // The last day of a year is 31 December, so the year is all that is needed from the date.
  if (unit == "YEAR")
    return duckdb_build::call("MAKE_DATE", extract(F::Year{}, std::move(d)), number(12), number(31));
  if (unit == "QUARTER") {
    Expression year = extract(F::Year{}, d);
    // The quarter's number times 3 is its last month: quarter 2 gives month 6, MAKE_DATE builds 1
    // June, and LAST_DAY moves that to 30 June.
    Expression month = make_binary<K::Mul>(extract(F::Custom{"QUARTER"}, std::move(d)), number(3));
    return duckdb_build::call("LAST_DAY",
                              duckdb_build::call("MAKE_DATE", std::move(year), std::move(month), number(1)));
  }
  if (unit == "WEEK") {
    // Weeks end on Sunday, which is day 0 in DuckDB. A Wednesday (3) needs 7 - 3 = 4 more days; a
    // Sunday gives 7, which the modulus below turns into 0, so it stays put.
    Expression back = paren(make_binary<K::Sub>(number(7), extract(F::Custom{"DAYOFWEEK"}, d)));
    Expression days = paren(make_binary<K::Mod>(std::move(back), number(7)));
    return cast(make_binary<K::Add>(std::move(d), interval(std::move(days), U::Day)), date_type());
  }
  return duckdb_build::call("LAST_DAY", std::move(d), std::move(a[1]));
}

// Adds the months and then applies the month-end rule: a start on the last day of its month gives
// the last day of the target month. The type of an explicitly cast start is put back at the end.
Result<Expression> add_months(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  Expression d = std::move(a[0]);
  Expression n = std::move(a[1]);
  std::optional<DT> outer;
  if (string_text(d)) {
    // Text needs a type before an interval can be added. No outer type is noted in this case, so
    // the result keeps the type the CASE has.
    d = cast(std::move(d), timestamp_type());
  } else if (const auto* c = d.get_if<K::Cast>()) {
    // Remembered now, because adding an interval turns a date into a timestamp.
    outer = c->to;
  }
  auto decimal = [](const Expression& e) {
    const std::string* t = number_text(e);
    return t && t->find('.') != std::string::npos;
  };
  const auto* neg = n.get_if<K::Neg>();
  const auto* ncast = n.get_if<K::Cast>();
  Expression m;
  // Covers a literal with a decimal point, the same behind a minus sign, and a cast to DECIMAL.
  // These checks read through pointers into n, so they must finish before n is moved.
  if (decimal(n) || (neg && decimal(neg->this_)) || (ncast && ncast->to.is<DT::Decimal>())) {
    // An interval of months takes whole numbers, so the amount is rounded first: 2.6 becomes 3
    // months.
    m = duckdb_build::call("TO_MONTHS", cast(duckdb_build::call("ROUND", std::move(n)), DT{DT::Int{}}));
  } else if ((number_text(n) && !number_text(n)->empty() && number_text(n)->front() == '-') || n.is_null() ||
             neg) {
    // A signed or NULL amount goes in parentheses, giving INTERVAL (-1) MONTH.
    m = interval(paren(std::move(n)), U::Month);
  } else {
    m = interval(std::move(n), U::Month);
  }
  Expression sum = make_binary<K::Add>(d, std::move(m));
  Whens whens;
  // For 29 February in a leap year plus one month the sum is 29 March, and because the start was a
  // month end, LAST_DAY lifts it to 31 March. A start on 28 February of that year is not a month
  // end and gives 28 March.
  whens.emplace_back(make_binary<K::Eq>(duckdb_build::call("LAST_DAY", d), d),
                     duckdb_build::call("LAST_DAY", sum));
  Expression c = searched_case(std::move(whens), std::move(sum));
  if (outer) return cast(std::move(c), std::move(*outer));
  return c;
}

// ------------------------------------------------------------ other date calls

Result<Expression> unix_date(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return duckdb_build::call("DATE_DIFF", make_string_literal("DAY"),
                            cast(make_string_literal("1970-01-01"), date_type()), std::move(a[0]));
}

Result<Expression> timestamp(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return cast(std::move(a[0]), custom("TIMESTAMPTZ"));
}

// ISOYEAR follows the ISO week, so the last days of December can already belong to the next year.
Result<Expression> year_of_week(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return extract(F::Custom{"ISOYEAR"}, std::move(a[0]));
}

Result<Expression> try_to_time(Expression call) {
  auto& a = args_of(call);
  if (a.size() == 1) return try_cast(std::move(a[0]), time_type());
  if (a.size() == 2) {
    TW_TRY(Expression format, convert_format_literal(std::move(a[1])));
    // Both steps turn a failure into NULL: TRY_STRPTIME for text that does not fit the format,
    // TRY_CAST for the conversion to TIME.
    return try_cast(duckdb_build::call("TRY_STRPTIME", std::move(a[0]), std::move(format)), time_type());
  }
  return call;
}

Result<Expression> try_to_date(Expression call) {
  auto& a = args_of(call);
  if (a.size() == 1) return try_cast(std::move(a[0]), date_type());
  if (a.size() == 2) {
    TW_TRY(Expression format, convert_format_literal(std::move(a[1])));
    // Plain casts are enough once TRY_STRPTIME has run, as it gives either a timestamp or NULL,
    // and NULL passes through both.
    return cast(
        cast(duckdb_build::call("TRY_STRPTIME", std::move(a[0]), std::move(format)), timestamp_type()),
        date_type());
  }
  return call;
}

Result<Expression> try_to_timestamp(Expression call) {
  auto& a = args_of(call);
  if (a.size() == 1) return try_cast(std::move(a[0]), timestamp_type());
  if (a.size() == 2) {
    TW_TRY(Expression format, convert_format_literal(std::move(a[1])));
    return cast(duckdb_build::call("TRY_STRPTIME", std::move(a[0]), std::move(format)), timestamp_type());
  }
  return call;
}

// The second argument decides between two meanings: a number literal is the scale of an epoch
// value, anything else is a format for text. A one-argument call is left unchanged.
Result<Expression> to_timestamp(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  if (number_text(a[1])) {
    // The scale says how many decimal digits the epoch value carries. With scale 3, 1500 is
    // divided by 10 to the power 3 and means 1.5 seconds.
    Expression scaled =
        make_binary<K::Div>(std::move(a[0]), duckdb_build::call("POWER", number(10), std::move(a[1])));
    // TO_TIMESTAMP returns a timestamp with time zone; AT TIME ZONE 'UTC' makes it a plain one
    // that does not depend on the session's zone.
    return make_at_time_zone(duckdb_build::call("TO_TIMESTAMP", std::move(scaled)),
                             make_string_literal("UTC"));
  }
  TW_TRY(Expression format, convert_format_literal(std::move(a[1])));
  return duckdb_build::call("STRPTIME", std::move(a[0]), std::move(format));
}

// Rewrites the two fractional-second codes into the pair DuckDB knows, so '%H:%M:%E6S' becomes
// '%H:%M:%S.%f'. A format that is not a string literal cannot be edited and is returned as it
// came.
Expression fractional_seconds(Expression format) {
  const std::string* text = string_text(format);
  if (!text) return format;
  std::string s = *text;
  for (std::string_view from : {std::string_view("%E6S"), std::string_view("%E*S")}) {
    // The replacement is five characters long, so the search resumes at + 5, just behind the
    // inserted text.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 5))
      s.replace(at, from.size(), "%S.%f");
  }
  return make_string_literal(std::move(s));
}

Result<Expression> parse_timestamp(Expression call) {
  auto& a = args_of(call);
  if (a.size() < 2) return call;
  // The arguments change places: the format comes first in this call, while STRPTIME wants the
  // text first.
  return duckdb_build::call("STRPTIME", std::move(a[1]), fractional_seconds(std::move(a[0])));
}

Result<Expression> convert_timezone(Expression call) {
  auto& a = args_of(call);
  if (a.size() == 2) return make_at_time_zone(cast(std::move(a[1]), timestamp_type()), std::move(a[0]));
  // The order is source zone, target zone, value. The inner AT TIME ZONE reads the plain timestamp
  // as clock time in the source zone and fixes the instant; the outer one shows that instant as
  // clock time in the target. Noon from UTC to a zone nine hours ahead gives 21:00.
  if (a.size() == 3)
    return make_at_time_zone(make_at_time_zone(cast(std::move(a[2]), timestamp_type()), std::move(a[0])),
                             std::move(a[1]));
  return call;
}

// Starts from 1 January and adds month - 1 and day - 1, so parts outside the calendar roll over
// where MAKE_DATE would fail. Month 14 adds 13 months and lands in February of the next year; day
// 0 adds -1 day and gives the last day of the month before.
Result<Expression> date_from_parts(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  auto wrap = [](Expression e) {
    if (e.is(K::Add) || e.is(K::Sub) || e.is(K::Mul) || e.is(K::Div)) return paren(std::move(e));
    return e;
  };
  Expression base = duckdb_build::call("MAKE_DATE", std::move(a[0]), number(1), number(1));
  Expression months = interval(paren(make_binary<K::Sub>(wrap(std::move(a[1])), number(1))), U::Month);
  Expression days = interval(paren(make_binary<K::Sub>(wrap(std::move(a[2])), number(1))), U::Day);
  // Months go on before days. The base is then still the first of a month, so the month step
  // cannot be shortened by a shorter target month.
  return cast(make_binary<K::Add>(make_binary<K::Add>(std::move(base), std::move(months)), std::move(days)),
              date_type());
}

Result<Expression> get_current_time(Expression) {
  return Expression::make<K::CurrentTime>(ast::CurrentTime{});
}

// Two arguments are a date and a time, and DuckDB's + joins them into a timestamp. Other argument
// counts pass through unchanged.
Result<Expression> timestamp_from_parts(Expression call) {
  auto& a = args_of(call);
  if (a.size() == 2) return make_binary<K::Add>(std::move(a[0]), std::move(a[1]));
  return call;
}

// The timestamp is built without a zone; the cast to the zone-aware type then reads it as local
// time in the session's zone.
Result<Expression> timestamp_ltz_from_parts(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 6) return call;
  return cast(make_function_expression("MAKE_TIMESTAMP", std::move(a)),
              DT{DT::Timestamp{std::nullopt, true}});
}

Result<Expression> timestamp_tz_from_parts(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 8) return call;
  // Taken out before the resize below destroys its slot.
  Expression zone = std::move(a[7]);
  a.resize(6);
  // AT TIME ZONE on a plain timestamp reads the parts as clock time in that zone, which fixes the
  // instant.
  return make_at_time_zone(make_function_expression("MAKE_TIMESTAMP", std::move(a)), std::move(zone));
}

Result<Expression> from_iso8601_timestamp(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return cast(std::move(a[0]), DT{DT::Timestamp{std::nullopt, true}});
}

Result<Expression> current_localtimestamp(Expression) {
  return Expression::make<K::Localtimestamp>(ast::KindRecord<K::Localtimestamp>::type{});
}

// Buckets the value into slices of a[1] units and returns the slice's start, or its end when the
// fourth argument is the text END. In 3-hour slices 10:40 falls into the one from 09:00, and END
// gives 12:00.
Result<Expression> time_slice(Expression call) {
  auto& a = args_of(call);
  if (a.size() < 3) return call;
  std::string unit = "DAY";
  if (const std::string* s = string_text(a[2])) unit = unicode_upper(*s);
  if (const auto* id = a[2].get_if<K::Identifier>()) unit = unicode_upper(id->name);
  if (const auto* c = a[2].get_if<K::Column>()) unit = unicode_upper(c->name.name);
  U u = U::Day;
  if (unit == "YEAR") u = U::Year;
  if (unit == "QUARTER") u = U::Quarter;
  if (unit == "MONTH") u = U::Month;
  if (unit == "WEEK") u = U::Week;
  if (unit == "HOUR") u = U::Hour;
  if (unit == "MINUTE") u = U::Minute;
  if (unit == "SECOND") u = U::Second;
  // Length and value are copied because the END branch still needs both.
  Expression bucket = duckdb_build::call("TIME_BUCKET", interval(a[1], u), a[0]);
  const std::string* kind = a.size() >= 4 ? string_text(a[3]) : nullptr;
  if (!kind || unicode_upper(*kind) != "END") return bucket;
  const auto* t = a[0].get_if<K::Cast>();
  // Known from an explicit cast to DATE, not from a column's type. Adding the interval would leave
  // such a date as a timestamp, so the end is cast back.
  const bool date_input = t && t->to.is<DT::Date>();
  Expression end = make_binary<K::Add>(std::move(bucket), interval(std::move(a[1]), u));
  if (date_input) return cast(std::move(end), date_type());
  return end;
}

// Gives the value of a number literal and nothing for any other expression, which lets the caller
// tell "out of range" apart from "in range and known".
std::optional<double> number_value(const Expression& e) {
  const std::string* t = number_text(e);
  if (!t || t->empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(t->c_str(), &end);
  // strtod stops at the first character it cannot use, so text that is not consumed to its end is
  // not accepted as a number.
  if (*end != '\0') return std::nullopt;
  return v;
}

// MAKE_TIME is used where three literals are known to be in range. Otherwise the parts are summed
// as seconds and added to midnight, so large parts carry over: 12 hours and 90 minutes are 43200 +
// 5400 = 48600 seconds, or 13:30.
Result<Expression> time_from_parts(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3 && a.size() != 4) return call;
  if (a.size() == 3) {
    auto h = number_value(a[0]), m = number_value(a[1]), s = number_value(a[2]);
    // MAKE_TIME rejects parts outside these ranges. Columns have no known value, so they take the
    // sum below as well.
    if (h && m && s && *h >= 0 && *h < 24 && *m >= 0 && *m < 60 && *s >= 0 && *s < 60)
      return make_function_expression("MAKE_TIME", std::move(a));
  }
  Expression sum =
      make_binary<K::Add>(make_binary<K::Add>(paren(make_binary<K::Mul>(std::move(a[0]), number(3600))),
                                              paren(make_binary<K::Mul>(std::move(a[1]), number(60)))),
                          std::move(a[2]));
  // The fourth part is nanoseconds: 500000000 / 1000000000.0 adds 0.5 seconds. The divisor is
  // written with a decimal point so that the quotient keeps its fraction.
  if (a.size() == 4)
    sum = make_binary<K::Add>(
        std::move(sum), paren(make_binary<K::Div>(std::move(a[3]), make_number_literal("1000000000.0"))));
  return make_binary<K::Add>(cast(make_string_literal("00:00:00"), time_type()),
                             interval(paren(std::move(sum)), U::Second));
}

// ClickHouse's toDate, toYear, toMonth and toStartOfMonth.
template <const char* Name>
Result<Expression> clickhouse_date(Expression call) {
  // An empty result means the shared ClickHouse rule does not cover these arguments, and the call
  // is then returned.
  if (std::optional<Expression> e = clickhouse_date_call(Name, call.get<K::Function>().args))
    return std::move(*e);
  return call;
}

// Each array repeats its row's upper-cased name in the table, so one template can tell the shared
// rule which function was called.
constexpr char kToDate[] = "TODATE";
constexpr char kToYear[] = "TOYEAR";
constexpr char kToMonth[] = "TOMONTH";
constexpr char kToStartOfMonth[] = "TOSTARTOFMONTH";

// Several dialects' names for one operation point to the same rule, so a change to a rule reaches
// all its names. DATE_ADD and DATEADD are not such a pair: the first is plain addition of two
// arguments, the second takes a unit, an amount and a value.
constexpr RuleRow kDate[] = {
    {"TODATE", clickhouse_date<kToDate>},
    {"TOYEAR", clickhouse_date<kToYear>},
    {"TOMONTH", clickhouse_date<kToMonth>},
    {"TOSTARTOFMONTH", clickhouse_date<kToStartOfMonth>},
    {"TIME_SLICE", time_slice},
    {"TIME_FROM_PARTS", time_from_parts},
    {"TIMEFROMPARTS", time_from_parts},
    {"DATE", date},
    {"TO_DATE", to_date_or_time<true>},
    {"TO_TIME", to_date_or_time<false>},
    {"TO_CHAR", strf_with_percent<kStrftime>},
    {"DATE_FORMAT", strf_with_percent<kStrftime>},
    {"FORMAT_DATE", strf_with_percent<kStrftime>},
    {"DATE_PARSE", strf_with_percent<kStrptime>},
    {"GETDATE", current_timestamp},
    {"SYSDATE", sysdate},
    {"TODAY", current_date},
    {"CURDATE", current_date},
    {"CURRENT_DATE", current_date},
    {"GET_CURRENT_TIME", get_current_time},
    {"DATEADD", date_add_call},
    {"TIMEADD", date_add_call},
    {"TIMESTAMPADD", date_add_call},
    {"DATEDIFF", date_diff_call},
    {"TIMEDIFF", date_diff_call},
    {"TIMESTAMPDIFF", date_diff_call},
    {"DATE_ADD", plain_arithmetic<K::Add>},
    {"DATE_SUB", plain_arithmetic<K::Sub>},
    {"DATE_PART", date_part},
    {"DATEPART", date_part},
    {"NEXT_DAY", next_day},
    {"PREVIOUS_DAY", previous_day},
    {"LAST_DAY", last_day},
    {"ADD_MONTHS", add_months},
    {"UNIX_DATE", unix_date},
    {"TIMESTAMP", timestamp},
    {"YEAROFWEEK", year_of_week},
    {"YEAROFWEEKISO", year_of_week},
    {"TRY_TO_TIME", try_to_time},
    {"TRY_TO_DATE", try_to_date},
    {"TRY_TO_TIMESTAMP", try_to_timestamp},
    {"TO_TIMESTAMP", to_timestamp},
    {"TO_TIMESTAMP_NTZ", to_timestamp},
    {"PARSE_TIMESTAMP", parse_timestamp},
    {"CONVERT_TIMEZONE", convert_timezone},
    {"DATE_FROM_PARTS", date_from_parts},
    {"DATEFROMPARTS", date_from_parts},
    {"TIMESTAMP_FROM_PARTS", timestamp_from_parts},
    {"TIMESTAMPFROMPARTS", timestamp_from_parts},
    {"TIMESTAMP_NTZ_FROM_PARTS", timestamp_from_parts},
    {"TIMESTAMP_LTZ_FROM_PARTS", timestamp_ltz_from_parts},
    {"TIMESTAMP_TZ_FROM_PARTS", timestamp_tz_from_parts},
    {"FROM_ISO8601_TIMESTAMP", from_iso8601_timestamp},
    {"CURRENT_LOCALTIMESTAMP", current_localtimestamp},
    {"UNIX_TIMESTAMP", unix_timestamp_now},
};

}  // namespace

std::span<const RuleRow> date_rules() { return kDate; }

}  // namespace tarnwick::duckdb_calls
