// MySQL's date calls (the generic reader's too) for SQLite, which has none
// of them: TIMESTAMPDIFF, DATE_FORMAT of a literal format, TO_SECONDS, and
// HOUR, MINUTE and SECOND of a number. (TIMESTAMPADD is the write-side row
// of unit-first date additions for SQLite.) The call and node
// rows (call_routes, routing) say for which pairs.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "normalization/scalar_dates.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using U = ast::IntervalUnit;

// Seconds from 0000-01-01 to 1970-01-01 (719528 days).
constexpr std::int64_t kSecondsBeforeEpoch = 62167219200;

Expression strftime_of(std::string_view format, Expression x) {
  return call("STRFTIME", exprs(make_string_literal(std::string(format)), std::move(x)));
}

Expression part(std::string_view code, const Expression& x) {
  return make_integer_cast(strftime_of(code, Expression(x)));
}

// The unit of a bare unit word (a string is no unit here), among the units
// MySQL's TIMESTAMPDIFF takes (MILLISECOND and NANOSECOND are none of them).
std::optional<U> unit_of(const Expression& e) {
  if (plain_string_text(e)) return std::nullopt;
  const std::optional<U> unit = interval_unit_of(unit_text(e));
  if (unit == U::Millisecond || unit == U::Nanosecond) return std::nullopt;
  return unit;
}

// The calendar months from a to b, MySQL's way: one fewer when b's day and
// time of day have not reached a's (one more when counting backwards).
Expression month_difference(const Expression& a, const Expression& b) {
  auto months = [](const Expression& x) {
    return make_binary<K::Add>(make_binary<K::Mul>(part("%Y", x), number(12)), part("%m", x));
  };
  auto rest = [](const Expression& x) { return strftime_of("%d %H:%M:%f", Expression(x)); };
  auto raw = [&] { return make_paren(make_binary<K::Sub>(months(b), months(a))); };
  ast::Case c;
  c.whens.emplace_back(
      make_binary<K::And>(make_binary<K::Gt>(raw(), number(0)), make_binary<K::Lt>(rest(b), rest(a))),
      make_binary<K::Sub>(raw(), number(1)));
  c.whens.emplace_back(
      make_binary<K::And>(make_binary<K::Lt>(raw(), number(0)), make_binary<K::Gt>(rest(b), rest(a))),
      make_binary<K::Add>(raw(), number(1)));
  c.else_ = raw();
  return Expression::make<K::Case>(std::move(c));
}

// A DATE_FORMAT code: the STRFTIME text it is, or the STRFTIME code whose
// integer value it is (no leading zero).
struct FormatCode {
  char code;
  std::string_view strftime;
  bool integer;
};

constexpr std::array<FormatCode, 12> kFormatCodes = {{
    {'%', "%%", false},
    {'H', "%H", false},
    {'S', "%S", false},
    {'T', "%H:%M:%S", false},
    {'Y', "%Y", false},
    {'c', "%m", true},
    {'d', "%d", false},
    {'e', "%d", true},
    {'i', "%M", false},
    {'j', "%j", false},
    {'k', "%H", true},
    {'m', "%m", false},
}};

const FormatCode* format_code(char c) {
  for (const FormatCode& row : kFormatCodes)
    if (row.code == c) return &row;
  if (c == 's') return format_code('S');
  return nullptr;
}

}  // namespace

// TIMESTAMPDIFF(unit, a, b): whole units from a to b, truncated toward
// zero. Units of a fixed length divide the difference of the epoch seconds
// (SQLite's integer division truncates toward zero); months, quarters and
// years count calendar months (`month_difference`).
Result<Expression> timestamp_diff_by_epochs_and_months(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Function) || arity(node) != 3) return node;
  auto& a = args_of(node);
  std::int64_t seconds = 0;
  std::int64_t months = 0;
  switch (unit_of(a[0]).value_or(U::Nanosecond)) {
    case U::Second:
      seconds = 1;
      break;
    case U::Minute:
      seconds = 60;
      break;
    case U::Hour:
      seconds = 3600;
      break;
    case U::Day:
      seconds = 86400;
      break;
    case U::Week:
      seconds = 604800;
      break;
    case U::Month:
      months = 1;
      break;
    case U::Quarter:
      months = 3;
      break;
    case U::Year:
      months = 12;
      break;
    default:
      return refuse(std::move(node), c, "TIMESTAMPDIFF in this unit");
  }
  if (months) {
    Expression count = month_difference(a[1], a[2]);
    if (months == 1) return count;
    return make_paren(make_binary<K::Div>(make_paren(std::move(count)), number(months)));
  }
  Expression difference = make_paren(make_binary<K::Sub>(part("%s", a[2]), part("%s", a[1])));
  if (seconds == 1) return difference;
  return make_paren(make_binary<K::Div>(std::move(difference), number(seconds)));
}

// DATE_FORMAT(d, 'format') with a literal format: STRFTIME with SQLite's
// codes, and the codes STRFTIME has no digit form of (%e, %c, %k, %y) as
// integer casts of its parts joined by ||. Names of months and days follow
// the server's locale and have no SQLite form: reported, as are codes
// SQLite cannot write and formats that are no literal.
Result<Expression> date_format_as_strftime_parts(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Function) || arity(node) != 2) return node;
  auto& a = args_of(node);
  const std::string* format = plain_string_text(a[1]);
  if (!format) return refuse(std::move(node), c, "DATE_FORMAT with a format that is not a literal");
  std::vector<Expression> pieces;
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) pieces.push_back(strftime_of(pending, Expression(a[0])));
    pending.clear();
  };
  for (std::size_t i = 0; i < format->size(); ++i) {
    const char ch = (*format)[i];
    if (ch != '%') {
      pending += ch;
      continue;
    }
    if (i + 1 == format->size()) {
      pending += "%%";
      continue;
    }
    const char code = (*format)[++i];
    if (code == 'y') {
      flush();
      pieces.push_back(call("SUBSTR", exprs(strftime_of("%Y", Expression(a[0])), number(3), number(2))));
      continue;
    }
    const FormatCode* row = format_code(code);
    if (!row) return refuse(std::move(node), c, std::string("DATE_FORMAT code %") + code);
    if (!row->integer) {
      pending += row->strftime;
      continue;
    }
    flush();
    pieces.push_back(part(row->strftime, a[0]));
  }
  flush();
  if (pieces.empty()) return strftime_of("", std::move(a[0]));
  Expression chain = std::move(pieces[0]);
  for (std::size_t i = 1; i < pieces.size(); ++i) chain = make_dpipe(std::move(chain), std::move(pieces[i]));
  return chain;
}

// TO_SECONDS(d): the seconds since the year 0, the epoch seconds plus the
// seconds from 0000-01-01 to 1970-01-01.
Result<Expression> seconds_since_year_zero_by_strftime(Expression node, const NormalizationContext&) {
  if (!node.is(K::Function) || arity(node) != 1) return node;
  return make_binary<K::Add>(part("%s", args_of(node)[0]), number(kSecondsBeforeEpoch));
}

// HOUR(x), MINUTE(x), SECOND(x) of a number: MySQL reads the number as the
// time [H]HMMSS (NULL when the minutes or seconds pass 59), where SQLite's
// date functions would read a Julian day; a text keeps SQLite's reading
// (the node is kept for the SQLite transform):
//   CASE WHEN TYPEOF(x) IN ('integer', 'real') THEN <clock of digits> ELSE node END
Result<Expression> clock_of_number_by_storage_class(Expression node, const NormalizationContext&) {
  if (!node.is(K::Hour) && !node.is(K::Minute) && !node.is(K::Second)) return node;
  Expression x = shared_record<ast::UnaryFunc>(node).this_;
  auto digits = [&] { return make_integer_cast(call("ABS", exprs(Expression(x)))); };
  auto below_60 = [](Expression e) { return make_binary<K::Lt>(std::move(e), number(60)); };
  Expression seconds_ok = below_60(make_binary<K::Mod>(digits(), number(100)));
  Expression minutes = make_binary<K::Mod>(make_binary<K::Div>(digits(), number(100)), number(100));
  Expression minutes_ok = below_60(Expression(minutes));
  Expression clock = node.is(K::Hour)     ? make_binary<K::Div>(digits(), number(10000))
                     : node.is(K::Minute) ? std::move(minutes)
                                          : make_binary<K::Mod>(digits(), number(100));
  ast::Case valid;
  valid.whens.emplace_back(make_binary<K::And>(std::move(seconds_ok), std::move(minutes_ok)),
                           std::move(clock));
  ast::In numeric;
  numeric.this_ = call("TYPEOF", exprs(std::move(x)));
  numeric.expressions.push_back(make_string_literal("integer"));
  numeric.expressions.push_back(make_string_literal("real"));
  ast::Case out;
  out.whens.emplace_back(Expression::make<K::In>(std::move(numeric)),
                         Expression::make<K::Case>(std::move(valid)));
  out.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(out));
}

// FROM_UNIXTIME(n, 'format'): the DATE_FORMAT above of the instant's UTC
// text (SQLite's time is UTC, as the harness's and a UTC server's session).
Result<Expression> unixtime_formatted_by_strftime(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  TW_TRY(Expression instant, epoch_seconds_as_datetime_text(call("TO_TIMESTAMP", exprs(std::move(a[0]))), c));
  return date_format_as_strftime_parts(call("DATE_FORMAT", exprs(std::move(instant), std::move(a[1]))), c);
}

}  // namespace tarnwick::scalar
