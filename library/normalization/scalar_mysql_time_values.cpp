// MySQL's TIME_TO_SEC and MICROSECOND for the engines that have neither
// (MICROSECOND: DuckDB's counts the microseconds of the minute): the value
// of an operand the text gives (a time or timestamp literal, a time text
// [-]h:mm:ss[.ffffff], a timestamp text YYYY-MM-DD hh:mm:ss[.ffffff], a DATE
// literal), and for PostgreSQL and DuckDB the EXTRACT of the operand as a
// TIME of day; MAKEDATE(year, day) as the first day of the year moved by
// the days, FROM_DAYS(n) as 0001-01-01 moved by n - 366 days, PERIOD_ADD
// and PERIOD_DIFF by their month counts; SEC_TO_TIME, MAKETIME, TIMEDIFF,
// and ADDTIME and SUBTIME of two times, as the text MySQL shows of the
// TIME they give, for the engines whose TIME holds no more than a day. The
// routing rows (call_routes) say for which pairs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "normalization/collections.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/scalar_dates.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/interval_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

// MySQL's largest time, 838:59:59, in microseconds: TIME_TO_SEC of a
// longer time text gives that bound.
constexpr std::int64_t kLargestTimeMicros = (838LL * 3600 + 59 * 60 + 59) * 1000000;

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

std::int64_t digits_value(std::string_view s) {
  std::int64_t v = 0;
  for (char ch : s) v = v * 10 + (ch - '0');
  return v;
}

// Whether `text` is a calendar date YYYY-MM-DD of the years 1 to 9999.
bool calendar_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  if (!all_digits(text.substr(0, 4)) || !all_digits(text.substr(5, 2)) || !all_digits(text.substr(8, 2)))
    return false;
  const std::int64_t y = digits_value(text.substr(0, 4));
  const std::int64_t m = digits_value(text.substr(5, 2));
  const std::int64_t d = digits_value(text.substr(8, 2));
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  constexpr std::int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  return d <= (m == 2 && leap ? 29 : kDays[m - 1]);
}

// The signed microseconds of the clock of a timestamp text: its date a
// calendar date, one space, a time of day below 24 hours.
std::optional<std::int64_t> clock_of_timestamp_text(std::string_view text) {
  if (text.size() < 19 || text[10] != ' ' || !calendar_date(text.substr(0, 10))) return std::nullopt;
  const std::string_view clock = text.substr(11);
  if (clock.empty() || clock.front() == '-' || clock[2] != ':') return std::nullopt;
  const std::optional<std::int64_t> micros = time_text_microseconds(clock);
  if (!micros || *micros >= 24LL * 3600 * 1000000) return std::nullopt;
  return micros;
}

// The signed microseconds MySQL reads from the operand as a time, where
// the text gives them: a TIME, TIMESTAMP or DATETIME literal, a DATE
// literal (midnight), a time text or a timestamp text. A time past
// 838:59:59 and any other operand give none.
std::optional<std::int64_t> shown_time_micros(const Expression& x) {
  if (const auto* cast = x.get_if<K::Cast>()) {
    // A cast of a text the literal's form spells: DATE '...', TIMESTAMP '...'.
    const std::string* text = plain_string_text(cast->this_);
    if (text == nullptr) return std::nullopt;
    if (std::holds_alternative<DT::Date>(cast->to.value)) {
      if (!calendar_date(*text)) return std::nullopt;
      return 0;
    }
    if (std::holds_alternative<DT::Time>(cast->to.value)) return time_text_microseconds(*text);
    if (temporal_operand(x) != TemporalOperand::Timestamp) return std::nullopt;
    return clock_of_timestamp_text(*text);
  }
  const auto* lit = x.get_if<K::Literal>();
  if (lit == nullptr) return std::nullopt;
  if (std::holds_alternative<ast::Literal::Date>(lit->value)) return 0;
  std::optional<std::int64_t> micros;
  if (const auto* t = std::get_if<ast::Literal::Timestamp>(&lit->value)) {
    micros = clock_of_timestamp_text(t->_0);
  } else if (const auto* d = std::get_if<ast::Literal::Datetime>(&lit->value)) {
    micros = clock_of_timestamp_text(d->_0);
  } else if (const auto* time = std::get_if<ast::Literal::Time>(&lit->value)) {
    micros = time_text_microseconds(time->_0);
  } else if (const std::string* text = plain_string_text(x)) {
    micros = text->size() >= 19 && (*text)[4] == '-' ? clock_of_timestamp_text(*text)
                                                     : time_text_microseconds(*text);
  }
  if (!micros || *micros > kLargestTimeMicros || *micros < -kLargestTimeMicros) return std::nullopt;
  return micros;
}

// The seconds of `micros` as a number literal: whole digits, or the
// fraction without its trailing zeros; a negative one under a minus.
Expression seconds_literal(std::int64_t micros) {
  const bool negative = micros < 0;
  const std::int64_t size = negative ? -micros : micros;
  std::string text = std::to_string(size / 1000000);
  if (const std::int64_t fraction = size % 1000000; fraction != 0) {
    std::string digits = std::to_string(fraction);
    digits.insert(0, 6 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  Expression seconds = make_number_literal(std::move(text));
  if (!negative) return seconds;
  ast::UnaryOp neg;
  neg.this_ = std::move(seconds);
  return Expression::make<K::Neg>(std::move(neg));
}

bool seconds_call(const Expression& node) { return word_equal(node.get<K::Function>().name, "TIME_TO_SEC"); }

// The value of a call of a shown operand; none for any other.
std::optional<Expression> shown_value(const Expression& node) {
  const Expression& x = node.get<K::Function>().args[0];
  if (x.is(K::Null)) return Expression::unit(K::Null);
  const std::optional<std::int64_t> micros = shown_time_micros(x);
  if (!micros) return std::nullopt;
  if (seconds_call(node)) return seconds_literal(*micros);
  return number((*micros < 0 ? -*micros : *micros) % 1000000);
}

// Whether the operand is known to hold a time of day: a TIMESTAMP or
// DATETIME literal or cast, the current timestamp, a TIME literal or cast.
bool clock_operand(const Expression& x) {
  if (temporal_operand(x) == TemporalOperand::Timestamp) return true;
  if (const auto* lit = x.get_if<K::Literal>()) return std::holds_alternative<ast::Literal::Time>(lit->value);
  const auto* cast = x.get_if<K::Cast>();
  return cast != nullptr && std::holds_alternative<DT::Time>(cast->to.value);
}

// The parts of MAKEDATE(y, d) that its forms share: y and d (each copied
// as often as the form needs), the tests that it gives a date at all (a
// year of 0 to 9999 and a day of 1 or more) and the year with MySQL's
// century (0 to 69 in the 2000s, 70 to 99 in the 1900s).
struct MakedateParts {
  Expression in_range;
  Expression year;
};

Result<MakedateParts> makedate_parts(const Expression& y, const Expression& d,
                                     const NormalizationContext& c) {
  auto is = [&](const Expression& e) { return c.copy(e); };
  TW_TRY(Expression y1, is(y));
  TW_TRY(Expression y2, is(y));
  TW_TRY(Expression d1, is(d));
  Expression in_range = make_and(make_and(make_binary<K::Gte>(std::move(y1), number(0)),
                                          make_binary<K::Lte>(std::move(y2), number(9999))),
                                 make_binary<K::Gte>(std::move(d1), number(1)));
  TW_TRY(Expression y3, is(y));
  TW_TRY(Expression y4, is(y));
  TW_TRY(Expression y5, is(y));
  TW_TRY(Expression y6, is(y));
  ast::Case year;
  year.whens.emplace_back(make_binary<K::Lt>(std::move(y3), number(70)),
                          make_binary<K::Add>(std::move(y4), number(2000)));
  year.whens.emplace_back(make_binary<K::Lt>(std::move(y5), number(100)),
                          make_binary<K::Add>(std::move(y6), number(1900)));
  TW_TRY(year.else_, is(y));
  return MakedateParts{std::move(in_range), Expression::make<K::Case>(std::move(year))};
}

// MySQL rounds a fraction and reads a text as a number: an operand not
// known to be an integer is reported.
bool known_integer(const Expression& e) {
  if (e.is(K::Null)) return true;
  if (const auto* neg = e.get_if<K::Neg>()) return known_integer(neg->this_);
  // A CASE each of whose results is an integer (SQLite's form of MySQL's
  // cast to SIGNED, which rounds a real first).
  if (const auto* k = e.get_if<K::Case>()) {
    if (!k->else_ || !known_integer(*k->else_)) return false;
    for (const auto& w : k->whens) {
      if (!known_integer(std::get<1>(w))) return false;
    }
    return true;
  }
  if (const auto* p = e.get_if<K::Paren>()) return known_integer(p->this_);
  if (e.is(K::Add) || e.is(K::Sub) || e.is(K::Mul) || e.is(K::Mod)) {
    const auto& op = shared_record<ast::BinaryOp>(e);
    if (known_integer(op.left) && known_integer(op.right)) return true;
  }
  return integer_division_operand_kind(e) == NumericKind::Integer;
}

Status check_makedate_operands(const Expression& y, const Expression& d, const NormalizationContext& c) {
  if (known_integer(y) && known_integer(d)) return {};
  return refuse(c,
                "MAKEDATE of an operand not known to be an integer (MySQL rounds a fraction and "
                "reads a text as a number)");
}

Expression days_after_first(Expression d) { return make_paren(make_binary<K::Sub>(std::move(d), number(1))); }

// MySQL's day numbers of the years 1 to 9999 (TO_DAYS of 0001-01-01 and of
// 9999-12-31).
constexpr std::int64_t kFirstDayNumber = 366;
constexpr std::int64_t kLastDayNumber = 3652424;

// FROM_DAYS(n) outside those days is MySQL's zero date, which no target
// holds: the form gives NULL there, and is reported.
Result<Expression> from_days_form(Expression node, const NormalizationContext& c, bool modifier) {
  if (arity(node) != 1) return node;
  TW_CHECK(refuse(c,
                  "FROM_DAYS of a day number known only at run time (MySQL gives the zero date "
                  "0000-00-00 outside the years 1 to 9999)"));
  Expression n = std::move(args_of(node)[0]);
  TW_TRY(Expression low, c.copy(n));
  TW_TRY(Expression high, c.copy(n));
  Expression in_range = make_and(make_binary<K::Gte>(std::move(low), number(kFirstDayNumber)),
                                 make_binary<K::Lte>(std::move(high), number(kLastDayNumber)));
  Expression days = make_paren(make_binary<K::Sub>(std::move(n), number(kFirstDayNumber)));
  Expression day;
  if (modifier) {
    Expression step =
        make_dpipe(make_dpipe(make_string_literal("+"), std::move(days)), make_string_literal(" days"));
    day = call("DATE", exprs(make_string_literal("0001-01-01"), std::move(step)));
  } else {
    day = make_binary<K::Add>(make_cast(make_string_literal("0001-01-01"), DT{DT::Date{}}),
                              make_cast(std::move(days), DT{DT::Int{}}));
  }
  return case_when(std::move(in_range), std::move(day), std::nullopt);
}

}  // namespace

// MySQL's MAKEDATE(y, d) for PostgreSQL and DuckDB: MAKE_DATE(year, 1, 1)
// plus d - 1 days, NULL (as MySQL's) for a year outside 0 to 9999, a day
// below 1 and a date past 9999-12-31. The inner CASE keeps MAKE_DATE from
// a year it refuses.
Result<Expression> makedate_by_make_date(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  TW_CHECK(check_makedate_operands(a[0], a[1], c));
  TW_TRY(MakedateParts parts, makedate_parts(a[0], a[1], c));
  TW_TRY(Expression year_again, c.copy(parts.year));
  TW_TRY(Expression d_again, c.copy(a[1]));
  // PostgreSQL's MAKE_DATE and its date plus days take INTEGER operands.
  auto whole = [](Expression e) { return make_cast(std::move(e), DT{DT::Int{}}); };
  auto first_day = [&](Expression year) {
    return call("MAKE_DATE", exprs(whole(std::move(year)), number(1), number(1)));
  };
  Expression room = make_binary<K::Sub>(make_cast(make_string_literal("9999-12-31"), DT{DT::Date{}}),
                                        first_day(std::move(year_again)));
  Expression fits = make_binary<K::Lte>(days_after_first(std::move(d_again)), std::move(room));
  Expression day =
      make_binary<K::Add>(first_day(std::move(parts.year)), whole(days_after_first(std::move(a[1]))));
  return case_when(std::move(parts.in_range), case_when(std::move(fits), std::move(day), std::nullopt),
                   std::nullopt);
}

// The same for SQLite: DATE(first day, '+n days'), whose date past
// 9999-12-31 is NULL.
Result<Expression> makedate_by_date_modifier(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  TW_CHECK(check_makedate_operands(a[0], a[1], c));
  TW_TRY(MakedateParts parts, makedate_parts(a[0], a[1], c));
  Expression first_day = call("PRINTF", exprs(make_string_literal("%04d-01-01"), std::move(parts.year)));
  Expression modifier = make_dpipe(make_dpipe(make_string_literal("+"), days_after_first(std::move(a[1]))),
                                   make_string_literal(" days"));
  return case_when(std::move(parts.in_range), call("DATE", exprs(std::move(first_day), std::move(modifier))),
                   std::nullopt);
}

namespace {

// x DIV k, which each target writes as its whole division.
Expression whole_quotient(Expression x, std::int64_t k) {
  ast::BinaryFunc d;
  d.this_ = std::move(x);
  d.expression = number(k);
  return Expression::make<K::IntDiv>(std::move(d));
}

// CASE WHEN q < 70 THEN q + 2000 WHEN q < 100 THEN q + 1900 ELSE q END of
// the quotient x DIV k.
Result<Expression> century_year(const Expression& x, std::int64_t k, const NormalizationContext& c) {
  auto q = [&]() -> Result<Expression> {
    TW_TRY(Expression e, c.copy(x));
    return whole_quotient(std::move(e), k);
  };
  ast::Case year;
  TW_TRY(Expression q1, q());
  TW_TRY(Expression q2, q());
  TW_TRY(Expression q3, q());
  TW_TRY(Expression q4, q());
  year.whens.emplace_back(make_binary<K::Lt>(std::move(q1), number(70)),
                          make_binary<K::Add>(std::move(q2), number(2000)));
  year.whens.emplace_back(make_binary<K::Lt>(std::move(q3), number(100)),
                          make_binary<K::Add>(std::move(q4), number(1900)));
  TW_TRY(year.else_, q());
  return Expression::make<K::Case>(std::move(year));
}

// The month count of a period p other than 0: year * 12 + p % 100 - 1.
Result<Expression> months_of_period(const Expression& p, const NormalizationContext& c) {
  TW_TRY(Expression year, century_year(p, 100, c));
  TW_TRY(Expression again, c.copy(p));
  return make_paren(
      make_binary<K::Sub>(make_binary<K::Add>(make_binary<K::Mul>(std::move(year), number(12)),
                                              make_binary<K::Mod>(std::move(again), number(100))),
                          number(1)));
}

Expression is_zero(Expression e) { return make_binary<K::Eq>(std::move(e), number(0)); }

constexpr std::string_view kRunTimePeriod =
    " of a period known only at run time (MySQL reads a negative period as an unsigned number)";

}  // namespace

// MySQL's PERIOD_DIFF(p, q) of operands known only at run time: the month
// counts' difference, a period of 0 counting 0 months. Reported, as MySQL
// reads a negative period as unsigned.
Result<Expression> period_diff_by_months(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  TW_CHECK(refuse(c, concat("PERIOD_DIFF", kRunTimePeriod)));
  auto& a = args_of(node);
  auto months = [&](const Expression& p) -> Result<Expression> {
    TW_TRY(Expression tested, c.copy(p));
    TW_TRY(Expression count, months_of_period(p, c));
    return make_paren(case_when(is_zero(std::move(tested)), number(0), std::move(count)));
  };
  TW_TRY(Expression left, months(a[0]));
  TW_TRY(Expression right, months(a[1]));
  return make_binary<K::Sub>(std::move(left), std::move(right));
}

// MySQL's PERIOD_ADD(p, n) of operands known only at run time: 0 for a
// period of 0 or a month count of 0, else the period of the month count m
// (year * 100 + m % 12 + 1); a count below 0, which MySQL wraps, NULL.
// Reported, as for PERIOD_DIFF.
Result<Expression> period_add_by_months(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  TW_CHECK(refuse(c, concat("PERIOD_ADD", kRunTimePeriod)));
  auto& a = args_of(node);
  TW_TRY(Expression counted, months_of_period(a[0], c));
  const Expression m =
      make_paren(make_binary<K::Add>(std::move(counted), paren_if_arithmetic(std::move(a[1]))));
  TW_TRY(Expression year, century_year(m, 12, c));
  TW_TRY(Expression m_rest, c.copy(m));
  Expression period =
      make_binary<K::Add>(make_binary<K::Add>(make_binary<K::Mul>(std::move(year), number(100)),
                                              make_binary<K::Mod>(std::move(m_rest), number(12))),
                          number(1));
  TW_TRY(Expression m_zero, c.copy(m));
  TW_TRY(Expression m_above, c.copy(m));
  ast::Case out;
  out.whens.emplace_back(is_zero(std::move(a[0])), number(0));
  out.whens.emplace_back(is_zero(std::move(m_zero)), number(0));
  out.whens.emplace_back(make_binary<K::Gt>(std::move(m_above), number(0)), std::move(period));
  return Expression::make<K::Case>(std::move(out));
}

namespace {

// The minutes of a fixed offset MySQL reads: a sign, one or two digits of
// hours and two of minutes, from -12:59 to +13:00.
std::optional<std::int64_t> offset_minutes(const Expression& e) {
  const std::string* text = plain_string_text(e);
  if (text == nullptr || text->size() < 5 || text->size() > 6) return std::nullopt;
  const char sign = text->front();
  if (sign != '+' && sign != '-') return std::nullopt;
  const std::string_view rest = std::string_view(*text).substr(1);
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || rest.size() - colon != 3)
    return std::nullopt;
  const std::string_view hours = rest.substr(0, colon);
  const std::string_view minutes = rest.substr(colon + 1);
  if (!all_digits(hours) || !all_digits(minutes) || digits_value(minutes) > 59) return std::nullopt;
  const std::int64_t total = (digits_value(hours) * 60 + digits_value(minutes)) * (sign == '-' ? -1 : 1);
  if (total < -(12 * 60 + 59) || total > 13 * 60) return std::nullopt;
  return total;
}

Expression moved_by_minutes(Expression x, std::int64_t minutes) {
  if (minutes == 0) return x;
  Expression step = value_interval(make_string_literal(std::to_string(minutes < 0 ? -minutes : minutes)),
                                   ast::IntervalUnit::Minute);
  if (minutes < 0) return make_binary<K::Sub>(std::move(x), std::move(step));
  return make_binary<K::Add>(std::move(x), std::move(step));
}

// A zone given as a number, which MySQL reads as the name of no zone: its
// CONVERT_TZ is NULL.
bool number_zone(const Expression& e) {
  const Expression* x = &e;
  if (const auto* neg = x->get_if<K::Neg>()) x = &neg->this_;
  const auto* lit = x->get_if<K::Literal>();
  return lit != nullptr && std::holds_alternative<ast::Literal::Number>(lit->value);
}

Expression timestamp_of(std::string_view text) {
  return make_cast(make_string_literal(std::string(text)), timestamp_type());
}

}  // namespace

// MySQL's CONVERT_TZ(x, from, to) between two fixed offsets, for
// PostgreSQL and DuckDB: x moved by the offsets' difference where x in UTC
// (x less `from`) lies in MySQL's TIMESTAMP range, 1970-01-01 00:00:01 to
// 2038-01-19 03:14:07, and x unchanged outside it (as MySQL converts
// none there). A text x is read as a timestamp; an operand not known to be
// a date or a timestamp is reported as well. A zone given as a number
// gives NULL; a named zone or an offset MySQL refuses keeps the call,
// which the target reports.
Result<Expression> convert_tz_by_offsets(Expression node, const NormalizationContext& c) {
  if (arity(node) != 3) return node;
  auto& a = args_of(node);
  if (number_zone(a[1]) || number_zone(a[2])) return Expression::unit(K::Null);
  const std::optional<std::int64_t> from = offset_minutes(a[1]);
  const std::optional<std::int64_t> to = offset_minutes(a[2]);
  if (!from || !to) return node;
  Expression x = std::move(a[0]);
  if (x.is(K::Null)) return x;
  if (plain_string_text(x) && temporal_operand(x) != TemporalOperand::Unknown) {
    x = make_cast(std::move(x), timestamp_type());
  } else if (temporal_operand(x) == TemporalOperand::Unknown) {
    TW_CHECK(refuse(c,
                    "CONVERT_TZ of an operand not known to be a date or a timestamp (MySQL reads a "
                    "number or a text as a timestamp)"));
  }
  TW_TRY(Expression low, c.copy(x));
  TW_TRY(Expression high, c.copy(x));
  TW_TRY(Expression moved, c.copy(x));
  Expression in_range = make_and(
      make_binary<K::Gte>(moved_by_minutes(std::move(low), -*from), timestamp_of("1970-01-01 00:00:01")),
      make_binary<K::Lt>(moved_by_minutes(std::move(high), -*from), timestamp_of("2038-01-19 03:14:08")));
  return case_when(std::move(in_range), moved_by_minutes(std::move(moved), *to - *from), std::move(x));
}

// MySQL's FROM_DAYS(n) of an operand known only at run time, for
// PostgreSQL and DuckDB: CASE WHEN n BETWEEN 366 AND 3652424 THEN DATE
// '0001-01-01' + (n - 366) END (the proleptic calendars agree from year 1).
Result<Expression> from_days_by_date_sum(Expression node, const NormalizationContext& c) {
  return from_days_form(std::move(node), c, false);
}

// The same for SQLite, by the date modifier '+n days'.
Result<Expression> from_days_by_date_modifier(Expression node, const NormalizationContext& c) {
  return from_days_form(std::move(node), c, true);
}

// TIME_TO_SEC(x) and MICROSECOND(x) of an operand the text gives, for a
// target that can compute neither of a value of its own: the number.
// Another operand keeps the call, which the target reports.
Result<Expression> mysql_clock_value_of_shown_time(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  std::optional<Expression> value = shown_value(node);
  if (!value) return node;
  return std::move(*value);
}

// The same for PostgreSQL and DuckDB, where any other operand is read as a
// TIME of day: TIME_TO_SEC(x) as EXTRACT(EPOCH FROM CAST(x AS TIME)) (a
// fraction of a second kept), MICROSECOND(x) as the microseconds of that
// time less its whole seconds. An operand not known to hold a time of day
// (a column: MySQL reads a number or a text as a time, a DATE as midnight)
// is reported as well.
Result<Expression> mysql_clock_value_by_extract(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  if (std::optional<Expression> value = shown_value(node)) return std::move(*value);
  const bool seconds = seconds_call(node);
  Expression x = std::move(args_of(node)[0]);
  if (!clock_operand(x)) {
    TW_CHECK(refuse(c, std::string(seconds ? "TIME_TO_SEC" : "MICROSECOND") +
                           " of an operand not known to be a time or a timestamp (MySQL reads a "
                           "number or a text as a time)"));
  }
  ast::ExtractFunc e;
  e.this_ = make_cast(std::move(x), DT{DT::Time{}});
  if (seconds) {
    e.field = ast::DateTimeField{ast::DateTimeField::Custom{std::string("epoch")}};
    return Expression::make<K::Extract>(std::move(e));
  }
  e.field = ast::DateTimeField{ast::DateTimeField::Custom{std::string("microseconds")}};
  return make_binary<K::Mod>(make_cast(Expression::make<K::Extract>(std::move(e)), DT{DT::BigInt{}}),
                             number(1000000));
}

}  // namespace tarnwick::scalar

namespace tarnwick::scalar {

namespace {

// SUBSTR(CAST(v + 10^digits AS TEXT), 2): v in `digits` digits, zeros in
// front (v below 10^digits).
Expression padded_digits(Expression v, std::int64_t digits) {
  std::int64_t above = 1;
  for (std::int64_t i = 0; i < digits; ++i) above *= 10;
  Expression text = make_cast(make_binary<K::Add>(std::move(v), number(above)), DT{DT::Text{}});
  return call("SUBSTR", exprs(std::move(text), number(2)));
}

// The parts of a TIME of `size` microseconds (not negative) that its text
// and TIME_FORMAT's codes show.
struct ClockParts {
  const Expression& size;
  const NormalizationContext& c;

  Result<Expression> of(std::int64_t per, std::optional<std::int64_t> modulo) const {
    TW_TRY(Expression e, c.copy(size));
    Expression q = per == 1 ? std::move(e) : whole_quotient(std::move(e), per);
    if (!modulo) return q;
    return make_binary<K::Mod>(std::move(q), number(*modulo));
  }
  Result<Expression> hours() const { return of(3600000000, std::nullopt); }
  // The hour on a clock of twelve: 12 for 0.
  Result<Expression> twelve() const {
    TW_TRY(Expression tested, of(3600000000, 12));
    TW_TRY(Expression h, of(3600000000, 12));
    return case_when(is_zero(std::move(tested)), number(12), std::move(h));
  }
  Result<Expression> piece(char code) const {
    switch (code) {
      case 'H': {
        TW_TRY(Expression tested, hours());
        TW_TRY(Expression h, hours());
        return make_dpipe(case_when(make_binary<K::Lt>(std::move(tested), number(10)),
                                    make_string_literal("0"), make_string_literal("")),
                          make_cast(std::move(h), DT{DT::Text{}}));
      }
      case 'k': {
        TW_TRY(Expression h, hours());
        return make_cast(std::move(h), DT{DT::Text{}});
      }
      case 'h':
      case 'I': {
        TW_TRY(Expression h, twelve());
        return padded_digits(std::move(h), 2);
      }
      case 'l': {
        TW_TRY(Expression h, twelve());
        return make_cast(std::move(h), DT{DT::Text{}});
      }
      case 'i': {
        TW_TRY(Expression m, of(60000000, 60));
        return padded_digits(std::move(m), 2);
      }
      case 'S':
      case 's': {
        TW_TRY(Expression sec, of(1000000, 60));
        return padded_digits(std::move(sec), 2);
      }
      case 'f': {
        TW_TRY(Expression f, of(1, 1000000));
        return padded_digits(std::move(f), 6);
      }
      case 'p': {
        TW_TRY(Expression h, of(3600000000, 24));
        return case_when(make_binary<K::Lt>(std::move(h), number(12)), make_string_literal("AM"),
                         make_string_literal("PM"));
      }
      default:
        return make_string_literal(std::string(1, code));
    }
  }
  // The pieces of `codes`, each a code letter, joined by `between`.
  Result<Expression> joined(std::string_view codes, std::string_view between) const {
    std::optional<Expression> out;
    for (char code : codes) {
      TW_TRY(Expression p, piece(code));
      out = out ? make_dpipe(make_dpipe(std::move(*out), make_string_literal(std::string(between))),
                             std::move(p))
                : std::move(p);
    }
    return std::move(*out);
  }
};

// The codes TIME_FORMAT shows of a TIME, and those of a date's parts,
// which give NULL.
bool clock_code(char code) { return std::string_view("HkhIliSsfprT%").find(code) != std::string_view::npos; }
bool date_code(char code) {
  return std::string_view("abcDdejMmUuVvWwXxYy").find(code) != std::string_view::npos;
}

// The text MySQL shows of a TIME of `size` microseconds (a whole number,
// not negative): hours in two digits or more, minutes, seconds, and the
// fraction in six digits where it is not zero (as a TIME of six digits
// reads back); a size past 838:59:59 shows `largest`.
Result<Expression> time_text_of_size(const Expression& size, std::string_view largest,
                                     const NormalizationContext& c) {
  const ClockParts parts{size, c};
  TW_TRY(Expression clock, parts.joined("HiS", ":"));
  TW_TRY(Expression fraction, parts.of(1, 1000000));
  TW_TRY(Expression digits, parts.piece('f'));
  TW_TRY(Expression tested, c.copy(size));
  Expression shown_fraction =
      case_when(make_binary<K::Neq>(std::move(fraction), number(0)),
                make_dpipe(make_string_literal("."), std::move(digits)), make_string_literal(""));
  return case_when(make_binary<K::Gt>(std::move(tested), number(kLargestTimeMicros + 999999)),
                   make_string_literal(std::string(largest)),
                   make_paren(make_dpipe(std::move(clock), std::move(shown_fraction))));
}

// The sign and text of a TIME: '-' where `negative` holds, then the text
// of its size.
Result<Expression> signed_time_text(Expression negative, const Expression& size, std::string_view largest,
                                    const NormalizationContext& c) {
  TW_TRY(Expression text, time_text_of_size(size, largest, c));
  return make_dpipe(case_when(std::move(negative), make_string_literal("-"), make_string_literal("")),
                    std::move(text));
}

// The whole microseconds of `seconds` (not negative) as a BIGINT, its
// fraction past the sixth digit cut as MySQL cuts it.
Expression micros_of_seconds(Expression seconds, bool whole) {
  const DT big{DT::BigInt{}};
  if (whole) return make_binary<K::Mul>(make_cast(std::move(seconds), big), number(1000000));
  Expression micros =
      make_binary<K::Mul>(paren_if_arithmetic(std::move(seconds)), make_cast(number(1000000), big));
  return make_cast(call("TRUNC", exprs(std::move(micros))), big);
}

// The TIME of `seconds` (signed, a fraction kept) as its text, clamped to
// 838:59:59 (with six nines of a fraction where the seconds may have one).
Result<Expression> time_text_of_seconds(Expression seconds, bool whole, std::string_view largest,
                                        const NormalizationContext& c) {
  TW_TRY(Expression tested, c.copy(seconds));
  const Expression size = micros_of_seconds(call("ABS", exprs(std::move(seconds))), whole);
  return signed_time_text(make_binary<K::Lt>(std::move(tested), number(0)), size, largest, c);
}

bool number_literal(const Expression& e) {
  if (const auto* neg = e.get_if<K::Neg>()) return number_literal(neg->this_);
  const auto* lit = e.get_if<K::Literal>();
  return lit != nullptr && std::holds_alternative<ast::Literal::Number>(lit->value);
}

// Whether MySQL reads `e` as the number it shows: an integer, a number
// literal or NULL.
bool known_number(const Expression& e) { return known_integer(e) || number_literal(e); }

// Whether the operand holds a TIME as the text shows it: a TIME literal or
// cast, or a time text [-]h:mm:ss[.ffffff].
bool time_operand(const Expression& x) {
  if (const auto* lit = x.get_if<K::Literal>(); lit && std::holds_alternative<ast::Literal::Time>(lit->value))
    return true;
  if (const auto* cast = x.get_if<K::Cast>(); cast && std::holds_alternative<DT::Time>(cast->to.value))
    return true;
  const std::string* text = plain_string_text(x);
  return text != nullptr && (text->size() < 19 || (*text)[4] != '-') && time_text_microseconds(*text);
}

// Whether the operand holds a moment as the text shows it: a TIMESTAMP,
// DATETIME or DATE literal or cast, or a timestamp text.
bool moment_operand(const Expression& x) {
  if (temporal_operand(x) != TemporalOperand::Unknown && !plain_string_text(x)) return true;
  const std::string* text = plain_string_text(x);
  return text != nullptr && clock_of_timestamp_text(*text).has_value();
}

// The digits of a fraction of a second the operand's text shows (a shown
// fraction gives MySQL's TIME of it six digits of one); a cast of any other
// operand to a TIME or a DATETIME has none.
std::size_t fraction_digits(const Expression& x) {
  const Expression* of = &x;
  if (const auto* cast = x.get_if<K::Cast>()) of = &cast->this_;
  const std::string* text = plain_string_text(*of);
  if (text == nullptr) {
    const auto* lit = of->get_if<K::Literal>();
    if (lit == nullptr) return false;
    if (const auto* t = std::get_if<ast::Literal::Timestamp>(&lit->value)) text = &t->_0;
    if (const auto* d = std::get_if<ast::Literal::Datetime>(&lit->value)) text = &d->_0;
    if (const auto* t = std::get_if<ast::Literal::Time>(&lit->value)) text = &t->_0;
  }
  if (text == nullptr) return 0;
  const std::size_t point = text->find('.');
  return point == std::string::npos ? 0 : text->size() - point - 1;
}

bool shows_fraction(const Expression& x) { return fraction_digits(x) > 0; }

std::string_view largest_time(bool fraction) { return fraction ? "838:59:59.999999" : "838:59:59"; }

Result<Expression> seconds_of_time(Expression x, const NormalizationContext& c) {
  return normalize_node(call("TIME_TO_SEC", exprs(std::move(x))), c);
}

// Whether the target kept TIME_TO_SEC as a call, having no form of it.
bool seconds_call_kept(const Expression& seconds) {
  const auto* f = seconds.get_if<K::Function>();
  return f != nullptr && word_equal(f->name, "TIME_TO_SEC");
}

}  // namespace

// MySQL's SEC_TO_TIME(x) as the text of its TIME, for the engines without
// MySQL's TIME of up to 838 hours: '-01:02:03', '25:00:00', the fraction
// in six digits. An operand not known to be a number is reported (MySQL
// reads a text as a number).
Result<Expression> time_text_of_seconds_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression x = std::move(args_of(node)[0]);
  if (x.is(K::Null)) return x;
  if (!known_number(x)) {
    TW_CHECK(
        refuse(c, "SEC_TO_TIME of an operand not known to be a number (MySQL reads a text as a number)"));
  }
  const bool whole = known_integer(x);
  return time_text_of_seconds(std::move(x), whole, largest_time(!whole), c);
}

// MySQL's MAKETIME(h, m, s) as the same text: NULL for a minute outside 0
// to 59 or a second outside [0, 60), negative for an hour below 0. An hour
// or minute not known to be an integer, and a second not known to be a
// number, are reported (MySQL rounds them and reads a text as a number).
Result<Expression> time_text_of_parts_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 3) return node;
  auto& a = args_of(node);
  if (!known_integer(a[0]) || !known_integer(a[1]) || !known_number(a[2])) {
    TW_CHECK(refuse(c,
                    "MAKETIME of an hour or minute not known to be an integer (MySQL rounds a fraction "
                    "and reads a text as a number)"));
  }
  const bool whole = known_integer(a[2]);
  TW_TRY(Expression m1, c.copy(a[1]));
  TW_TRY(Expression m2, c.copy(a[1]));
  TW_TRY(Expression s1, c.copy(a[2]));
  TW_TRY(Expression s2, c.copy(a[2]));
  TW_TRY(Expression negative, c.copy(a[0]));
  Expression in_range = make_and(
      make_and(make_binary<K::Gte>(std::move(m1), number(0)), make_binary<K::Lte>(std::move(m2), number(59))),
      make_and(make_binary<K::Gte>(std::move(s1), number(0)), make_binary<K::Lt>(std::move(s2), number(60))));
  Expression seconds = make_binary<K::Add>(
      make_binary<K::Add>(make_binary<K::Mul>(call("ABS", exprs(std::move(a[0]))), number(3600)),
                          make_binary<K::Mul>(paren_if_arithmetic(std::move(a[1])), number(60))),
      paren_if_arithmetic(std::move(a[2])));
  const Expression size = micros_of_seconds(std::move(seconds), whole);
  TW_TRY(Expression text,
         signed_time_text(make_binary<K::Lt>(std::move(negative), number(0)), size, largest_time(!whole), c));
  return case_when(std::move(in_range), std::move(text), std::nullopt);
}

namespace {

// The microseconds from moment `from` to moment `to`: TIMESTAMPDIFF in
// microseconds, which the target writes, or for SQLite the Julian days'
// difference in whole milliseconds (the fraction its date calls keep).
Result<Expression> micros_between(Expression from, Expression to, bool by_days,
                                  const NormalizationContext& c) {
  if (!by_days)
    return normalize_node(
        call("TIMESTAMPDIFF", exprs(unit_identifier("MICROSECOND"), std::move(from), std::move(to))), c);
  Expression days =
      make_binary<K::Sub>(call("JULIANDAY", exprs(std::move(to))), call("JULIANDAY", exprs(std::move(from))));
  Expression millis =
      call("ROUND", exprs(make_binary<K::Mul>(make_paren(std::move(days)), number(86400000))));
  return make_binary<K::Mul>(make_cast(std::move(millis), DT{DT::BigInt{}}), number(1000));
}

// The TIME text of the sum or difference of the seconds of the two times
// `node`'s arguments show; `node` itself where a time's seconds have no
// form.
Result<Expression> time_text_of_two_times(Expression node, bool subtract, const NormalizationContext& c) {
  auto& a = args_of(node);
  const std::string_view largest = largest_time(shows_fraction(a[0]) || shows_fraction(a[1]));
  TW_TRY(Expression left_operand, c.copy(a[0]));
  TW_TRY(Expression right_operand, c.copy(a[1]));
  TW_TRY(Expression left, seconds_of_time(std::move(left_operand), c));
  TW_TRY(Expression right, seconds_of_time(std::move(right_operand), c));
  if (seconds_call_kept(left) || seconds_call_kept(right)) return node;
  Expression seconds = subtract ? make_binary<K::Sub>(std::move(left), paren_if_arithmetic(std::move(right)))
                                : make_binary<K::Add>(std::move(left), std::move(right));
  return time_text_of_seconds(std::move(seconds), largest == largest_time(false), largest, c);
}

Result<Expression> difference_form(Expression node, bool by_days, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  const bool times = time_operand(a[0]) && time_operand(a[1]);
  if (!times && !time_operand(a[0]) && !time_operand(a[1])) {
    if (!moment_operand(a[0]) || !moment_operand(a[1])) {
      TW_CHECK(refuse(c,
                      "TIMEDIFF of an operand not known to be a date or a timestamp (MySQL reads a number "
                      "or a text as a time)"));
    }
    auto moment = [](Expression e) {
      return plain_string_text(e) ? make_cast(std::move(e), timestamp_type()) : std::move(e);
    };
    const std::string_view largest = largest_time(shows_fraction(a[0]) || shows_fraction(a[1]));
    if (by_days && (fraction_digits(a[0]) > 3 || fraction_digits(a[1]) > 3)) {
      TW_CHECK(refuse(c,
                      "TIMEDIFF of a moment with a fraction of a second past the milliseconds (SQLite's "
                      "date calls keep milliseconds)"));
    }
    TW_TRY(Expression micros, micros_between(moment(std::move(a[1])), moment(std::move(a[0])), by_days, c));
    TW_TRY(Expression tested, c.copy(micros));
    const Expression size = call("ABS", exprs(std::move(micros)));
    return signed_time_text(make_binary<K::Lt>(std::move(tested), number(0)), size, largest, c);
  }
  if (!times) {
    // A time against a moment: MySQL gives NULL.
    if (moment_operand(a[0]) || moment_operand(a[1])) return Expression::unit(K::Null);
    return node;
  }
  return time_text_of_two_times(std::move(node), true, c);
}

}  // namespace

// MySQL's TIMEDIFF(a, b) of two moments or two times the text shows, as
// the text of the TIME between them: of moments their difference in
// microseconds, of times the seconds of each. Operands of which neither
// is a time are read as moments, and reported where the text does not
// show them to be; a time and another operand keep the call, which the
// target reports.
Result<Expression> time_text_of_difference(Expression node, const NormalizationContext& c) {
  return difference_form(std::move(node), false, c);
}

// The same for SQLite, the moments' difference by their Julian days.
Result<Expression> time_text_of_difference_by_days(Expression node, const NormalizationContext& c) {
  return difference_form(std::move(node), true, c);
}

// MySQL's ADDTIME(t, d) and SUBTIME(t, d) of a time t and a time d the
// text shows, as the text of the TIME of their seconds' sum or
// difference; another pair goes to the rule of moments moved by a time.
Result<Expression> time_text_of_sum(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  if (!time_operand(a[0]) || !time_operand(a[1])) return addtime_call(std::move(node), c);
  const bool subtract = word_equal(node.get<K::Function>().name, "SUBTIME");
  return time_text_of_two_times(std::move(node), subtract, c);
}

// MySQL's TIME_FORMAT(t, format) of a time or moment the text shows (or a
// cast of a column to one), with a format given as a literal, as the text
// of the TIME's parts: the sign first, the hours in two digits or more
// (%H), the hour on a clock of twelve (%h, %I, %l) and AM or PM (%p) of
// the hour of the day; a format with a code of a date's part gives NULL,
// as MySQL's. Another call is kept, which the target reports.
Result<Expression> time_format_by_parts(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  const std::string* format = plain_string_text(a[1]);
  if (format == nullptr) return node;
  if (!a[0].is(K::Null) && !time_operand(a[0]) && !moment_operand(a[0])) return node;
  std::vector<std::variant<std::string, char>> pieces;
  for (std::size_t i = 0; i < format->size(); ++i) {
    const char ch = (*format)[i];
    if (ch != '%') {
      if (pieces.empty() || !std::holds_alternative<std::string>(pieces.back()))
        pieces.emplace_back(std::string());
      std::get<std::string>(pieces.back()) += ch;
      continue;
    }
    if (i + 1 == format->size()) return node;
    const char code = (*format)[++i];
    if (date_code(code)) return Expression::unit(K::Null);
    if (!clock_code(code)) return node;
    if (code == '%') {
      if (pieces.empty() || !std::holds_alternative<std::string>(pieces.back()))
        pieces.emplace_back(std::string());
      std::get<std::string>(pieces.back()) += '%';
      continue;
    }
    pieces.emplace_back(code);
  }
  if (a[0].is(K::Null)) return Expression::unit(K::Null);
  const bool whole = !shows_fraction(a[0]);
  TW_TRY(Expression operand, c.copy(a[0]));
  TW_TRY(Expression seconds, seconds_of_time(std::move(operand), c));
  // A target with no form of TIME_TO_SEC of the operand reports the call.
  if (seconds_call_kept(seconds)) return node;
  TW_TRY(Expression tested, c.copy(seconds));
  const Expression size = micros_of_seconds(call("ABS", exprs(std::move(seconds))), whole);
  const ClockParts parts{size, c};
  Expression out = case_when(make_binary<K::Lt>(std::move(tested), number(0)), make_string_literal("-"),
                             make_string_literal(""));
  for (auto& p : pieces) {
    Expression piece;
    if (auto* text = std::get_if<std::string>(&p)) {
      piece = make_string_literal(std::move(*text));
    } else {
      const char code = std::get<char>(p);
      if (code == 'r') {
        TW_TRY(Expression clock, parts.joined("hiS", ":"));
        TW_TRY(Expression half, parts.piece('p'));
        piece = make_dpipe(make_dpipe(std::move(clock), make_string_literal(" ")), std::move(half));
      } else if (code == 'T') {
        TW_TRY(piece, parts.joined("HiS", ":"));
      } else {
        TW_TRY(piece, parts.piece(code));
      }
    }
    out = make_dpipe(std::move(out), std::move(piece));
  }
  return out;
}

// MySQL's CONVERT_TZ for SQLite, whose date modifiers drop the fraction of
// a second a moment keeps: of a zone given as a number, NULL (MySQL reads
// it as the name of no zone); another call is kept, which SQLite reports.
Result<Expression> convert_tz_of_number_zones(Expression node, const NormalizationContext&) {
  if (arity(node) != 3) return node;
  auto& a = args_of(node);
  if (number_zone(a[1]) || number_zone(a[2])) return Expression::unit(K::Null);
  return node;
}

}  // namespace tarnwick::scalar
