// MySQL's TIME_TO_SEC and MICROSECOND for the engines that have neither
// (MICROSECOND: DuckDB's counts the microseconds of the minute): the value
// of an operand the text gives (a time or timestamp literal, a time text
// [-]h:mm:ss[.ffffff], a timestamp text YYYY-MM-DD hh:mm:ss[.ffffff], a DATE
// literal), and for PostgreSQL and DuckDB the EXTRACT of the operand as a
// TIME of day. The routing rows (call_routes) say for which pairs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "normalization/scalar_dates.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/interval_text.h"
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

}  // namespace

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
    TW_CHECK(declining(c, std::string(seconds ? "TIME_TO_SEC" : "MICROSECOND") +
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
