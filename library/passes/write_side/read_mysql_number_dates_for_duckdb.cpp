// Reading MySQL for DuckDB: MySQL reads a number given to YEAR, MONTH or DAY
// as a date, where DuckDB binds no date part of a number and refuses the
// statement. A number literal's date is known here, so the part is written
// as its value: the number's whole part (a negative number gives NULL) read
// as [YY]YYMMDD or [YY]YYMMDDHHMMSS (YY below 70 in the 2000s, else the
// 1900s), 0 the zero date, a zero month or day kept; a date that does not
// exist, a time of day past 23:59:59 or any other number of digits gives
// NULL. A column keeps the call: its type, which decides the reading, is
// not known to a transpile.
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/conversions_datetime_parts.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using K = Kind;

// The whole part of a number literal's text (10^18 for a longer one, past
// every date); none for a text that is not digits with an optional
// fraction (an exponent, a hexadecimal number).
std::optional<std::int64_t> whole_part(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view digits = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  for (char c : fraction) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    if (n < 1000000000000000000) n = n * 10 + (c - '0');
  }
  return n;
}

struct Ymd {
  std::int64_t year, month, day;
};

bool leap(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

std::int64_t days_in(std::int64_t y, std::int64_t m) {
  constexpr std::int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

bool clock_ok(std::int64_t n) {
  const std::int64_t hhmmss = n % 1000000;
  return hhmmss / 10000 <= 23 && hhmmss / 100 % 100 <= 59 && hhmmss % 100 <= 59;
}

std::int64_t with_century(std::int64_t yymmdd) { return yymmdd + (yymmdd < 700000 ? 20000000 : 19000000); }

// The date MySQL reads from the whole number n; none where it reads none.
std::optional<Ymd> number_date(std::int64_t n) {
  std::int64_t v = 0;
  if (n == 0) {
    v = 0;
  } else if (n >= 101 && n <= 991231) {
    v = with_century(n);
  } else if (n >= 10000101 && n <= 99991231) {
    v = n;
  } else if (n >= 101000000 && n <= 991231235959 && clock_ok(n)) {
    v = with_century(n / 1000000);
  } else if (n >= 10000101000000 && n <= 99991231235959 && clock_ok(n)) {
    v = n / 1000000;
  } else {
    return std::nullopt;
  }
  const Ymd d{v / 10000, v / 100 % 100, v % 100};
  if (d.month > 12 || d.day > 31) return std::nullopt;
  if (d.month != 0 && d.day != 0 && d.day > days_in(d.year, d.month)) return std::nullopt;
  return d;
}

const Expression& operand(const Expression& node) {
  switch (node.kind()) {
    case K::Day:
      return node.get<K::Day>().this_;
    case K::DayOfMonth:
      return node.get<K::DayOfMonth>().this_;
    case K::Month:
      return node.get<K::Month>().this_;
    default:
      return node.get<K::Year>().this_;
  }
}

Result<Expression> number_date_part(Expression node, const StatementContext&) {
  const Expression& x = operand(node);
  const std::optional<SignedNumberLiteral> number = signed_number_literal(x);
  if (!number) return node;
  const std::optional<std::int64_t> whole = whole_part(*number->text);
  if (!whole) return node;
  // A negative number reads no date (-0 is 0).
  const bool negative = number->negative && number->text->find_first_not_of("0.") != std::string::npos;
  const std::optional<Ymd> date = negative ? std::nullopt : number_date(*whole);
  if (!date) return Expression::unit(K::Null);
  switch (node.kind()) {
    case K::Month:
      return make_number_literal(date->month);
    case K::Year:
      return make_number_literal(date->year);
    default:
      return make_number_literal(date->day);
  }
}

}  // namespace

TW_PASS_ROW(read_mysql_number_dates_for_duckdb){
    .name = "read_mysql_number_dates_for_duckdb",
    .stage = Stage::WriteSide,
    .after = {"convert_unnest_position_base", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::DuckDB},
    .node = number_date_part,
    .kinds = {K::Day, K::DayOfMonth, K::Month, K::Year},
};

}  // namespace tarnwick
