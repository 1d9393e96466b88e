// MySQL's date calls (the generic reader's too) written for SQLite, which
// has none of them:
//
// - TIMESTAMPDIFF(unit, a, b): whole units from a to b, truncated toward
//   zero. Units of a fixed length divide the difference of the epoch
//   seconds (SQLite's integer division truncates toward zero); months,
//   quarters and years count calendar months, one fewer when b's day and
//   time of day have not reached a's (one more when counting backwards).
// - TIMESTAMPADD(unit, n, d): DATE_ADD(d, INTERVAL n unit), which MySQL's
//   date arithmetic for SQLite writes next (it runs after this row).
// - DATE_FORMAT(d, 'format') with a literal format: STRFTIME with SQLite's
//   codes, and the codes STRFTIME has no digit form of (%e, %c, %k, %y) as
//   integer casts of its parts joined by ||. Names of months and days
//   follow the server's locale and have no SQLite form: reported, as are
//   codes SQLite cannot write and formats that are no literal.
// - TO_SECONDS(d): the seconds since the year 0, the epoch seconds plus the
//   seconds from 0000-01-01 to 1970-01-01.
// - HOUR(x), MINUTE(x), SECOND(x) of a number: MySQL reads the number as the time
//   [H]HMMSS (NULL when the minutes or seconds pass 59), where SQLite's date
//   functions would read a Julian day; a text keeps SQLite's reading.
// - YEAR(c), QUARTER(c), MONTH(c), DAY(c), DAYOFMONTH(c) of a column or a number literal that holds a
//   number: MySQL reads the whole part of a number that is not negative as
//   a date: 0 the zero date, [YY]YYMMDD or [YY]YYMMDDHHMMSS (years 00 to 69
//   in 2000, 70 to 99 in 1900) with a valid time of day; a zero month or
//   day is kept, any other date must exist, and any other number gives
//   NULL. The date is read once, in a scalar subquery of derived tables; a
//   text keeps SQLite's reading.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/name_table.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/spark/shapes.h"
#include "transforms/sqlite/date_parts.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// The readers whose date calls and date arithmetic are MySQL's: the generic
// reader takes DATE_FORMAT's codes, TIMESTAMPDIFF and DATE_ADD as MySQL does.
constexpr DialectSet kMySQLDateSources{DialectType::MySQL, DialectType::Generic};

using K = Kind;
using U = ast::IntervalUnit;

constexpr std::string_view kTarget = "sqlite";

Expression integer(Expression e) {
  ast::DataType::Int type;
  type.integer_spelling = true;
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = ast::DataType{type};
  return Expression::make<K::Cast>(std::move(c));
}

Expression number(std::int64_t n) { return make_number_literal(n); }

Expression part(std::string_view code, const Expression& x) {
  return integer(make_strftime_call(code, Expression(x)));
}

struct UnitWord {
  std::string_view key;
  U unit;
};

constexpr std::array<UnitWord, 9> kUnits = {{
    {"DAY", U::Day},
    {"HOUR", U::Hour},
    {"MICROSECOND", U::Microsecond},
    {"MINUTE", U::Minute},
    {"MONTH", U::Month},
    {"QUARTER", U::Quarter},
    {"SECOND", U::Second},
    {"WEEK", U::Week},
    {"YEAR", U::Year},
}};
static_assert(keys_ascending(kUnits));

std::optional<U> unit_of(const Expression& e) {
  std::optional<std::string_view> word = bare_word(e);
  if (!word) return std::nullopt;
  const std::string upper = ascii_upper(*word);
  for (const UnitWord& row : kUnits)
    if (row.key == upper) return row.unit;
  return std::nullopt;
}

// The calendar months from a to b, MySQL's way.
Expression month_difference(const Expression& a, const Expression& b) {
  auto months = [](const Expression& x) {
    return make_binary<K::Add>(make_binary<K::Mul>(part("%Y", x), number(12)), part("%m", x));
  };
  auto rest = [](const Expression& x) { return make_strftime_call("%d %H:%M:%f", Expression(x)); };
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

Result<Expression> timestamp_diff(ast::Function& call) {
  auto& a = call.args;
  const std::optional<U> unit = unit_of(a[0]);
  std::int64_t seconds = 0;
  std::int64_t months = 0;
  switch (unit.value_or(U::Nanosecond)) {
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
      return Error::unsupported("TIMESTAMPDIFF in this unit", std::string(kTarget));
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

Result<Expression> timestamp_add(ast::Function& call) {
  auto& a = call.args;
  const std::optional<U> unit = unit_of(a[0]);
  if (!unit || *unit == U::Microsecond)
    return Error::unsupported("TIMESTAMPADD in this unit", std::string(kTarget));
  ast::Interval interval;
  interval.this_ = std::move(a[1]);
  interval.unit = ast::IntervalUnitSpec(ast::IntervalUnitSpec::Simple{*unit, false});
  return make_named_function(
      "DATE_ADD", make_expression_list(std::move(a[2]), Expression::make<K::Interval>(std::move(interval))));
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

Result<Expression> date_format(ast::Function& call) {
  auto& a = call.args;
  const std::string* format = string_literal_text(a[1]);
  if (!format)
    return Error::unsupported("DATE_FORMAT with a format that is not a literal", std::string(kTarget));
  std::vector<Expression> pieces;
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) pieces.push_back(make_strftime_call(pending, Expression(a[0])));
    pending.clear();
  };
  for (std::size_t i = 0; i < format->size(); ++i) {
    const char c = (*format)[i];
    if (c != '%') {
      pending += c;
      continue;
    }
    if (i + 1 == format->size()) {
      pending += "%%";
      continue;
    }
    const char code = (*format)[++i];
    if (code == 'y') {
      flush();
      pieces.push_back(make_named_function(
          "SUBSTR", make_expression_list(make_strftime_call("%Y", Expression(a[0])), number(3), number(2))));
      continue;
    }
    const FormatCode* row = format_code(code);
    if (!row) return Error::unsupported(std::string("DATE_FORMAT code %") + code, std::string(kTarget));
    if (!row->integer) {
      pending += row->strftime;
      continue;
    }
    flush();
    pieces.push_back(part(row->strftime, a[0]));
  }
  flush();
  if (pieces.empty()) return make_strftime_call("", std::move(a[0]));
  Expression chain = std::move(pieces[0]);
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    chain = make_dpipe(std::move(chain), std::move(pieces[i]));
  }
  return chain;
}

// HOUR / MINUTE of x: for a number, its digits as [H]HMMSS; for any other
// value the part SQLite's date functions read (the node is kept for the
// SQLite transform).
Expression clock_part(Expression node) {
  Expression x = shared_record<ast::UnaryFunc>(node).this_;
  auto digits = [&] { return integer(make_named_function("ABS", make_expression_list(Expression(x)))); };
  auto below_60 = [](Expression e) { return make_binary<K::Lt>(std::move(e), number(60)); };
  Expression seconds_ok = below_60(make_binary<K::Mod>(digits(), number(100)));
  Expression minutes = make_binary<K::Mod>(make_binary<K::Div>(digits(), number(100)), number(100));
  Expression minutes_ok = below_60(Expression(minutes));
  Expression part = node.is(K::Hour)     ? make_binary<K::Div>(digits(), number(10000))
                    : node.is(K::Minute) ? std::move(minutes)
                                         : make_binary<K::Mod>(digits(), number(100));
  ast::Case valid;
  valid.whens.emplace_back(make_binary<K::And>(std::move(seconds_ok), std::move(minutes_ok)),
                           std::move(part));
  ast::In numeric;
  numeric.this_ = make_named_function("TYPEOF", make_expression_list(std::move(x)));
  numeric.expressions.push_back(make_string_literal("integer"));
  numeric.expressions.push_back(make_string_literal("real"));
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::In>(std::move(numeric)),
                       Expression::make<K::Case>(std::move(valid)));
  c.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(c));
}

Expression within(const Expression& n, std::int64_t low, std::int64_t high) {
  return make_and(make_binary<K::Gte>(Expression(n), number(low)),
                  make_binary<K::Lte>(Expression(n), number(high)));
}

// The YYYYMMDD number of a YYMMDD one, in MySQL's century.
Expression with_century(const Expression& yymmdd) {
  ast::Case c;
  c.whens.emplace_back(make_binary<K::Lt>(Expression(yymmdd), number(700000)),
                       make_binary<K::Add>(Expression(yymmdd), number(20000000)));
  c.else_ = make_binary<K::Add>(Expression(yymmdd), number(19000000));
  return Expression::make<K::Case>(std::move(c));
}

// The last six digits of n, HHMMSS, are a time of day.
Expression time_of_day(const Expression& n) {
  const Expression hhmmss = make_binary<K::Mod>(Expression(n), number(1000000));
  auto at_most = [](Expression e, std::int64_t high) {
    return make_binary<K::Lte>(std::move(e), number(high));
  };
  Expression hours = at_most(make_binary<K::Div>(Expression(hhmmss), number(10000)), 23);
  Expression minutes =
      at_most(make_binary<K::Mod>(make_binary<K::Div>(Expression(hhmmss), number(100)), number(100)), 59);
  Expression seconds = at_most(make_binary<K::Mod>(Expression(hhmmss), number(100)), 59);
  return make_and(make_and(std::move(hours), std::move(minutes)), std::move(seconds));
}

Expression named(Expression e, std::string name) { return make_alias(std::move(e), std::move(name)); }

// SELECT expressions [FROM (from)].
Expression select_of(std::vector<Expression> expressions, std::optional<Expression> from) {
  ast::Select select;
  select.expressions = std::move(expressions);
  if (from) {
    ast::Subquery derived;
    derived.this_ = std::move(*from);
    select.from.emplace();
    select.from->expressions.push_back(Expression::make<K::Subquery>(std::move(derived)));
  }
  return Expression::make<K::Select>(std::move(select));
}

// YEAR / MONTH / DAY of x holding a number: the part of the date MySQL
// reads from it, NULL where it reads none.
Expression part_of_number_date(const Expression& node, const Expression& x) {
  const Expression n = make_column("_tarnwick_n");
  ast::Case whole;
  whole.whens.emplace_back(make_binary<K::Gte>(Expression(x), number(0)), integer(Expression(x)));
  Expression digits = select_of(
      make_expression_list(named(Expression::make<K::Case>(std::move(whole)), "_tarnwick_n")), std::nullopt);
  const Expression date_of_time = make_binary<K::Div>(Expression(n), number(1000000));
  ast::Case date;
  date.whens.emplace_back(make_binary<K::Eq>(Expression(n), number(0)), number(0));
  date.whens.emplace_back(within(n, 101, 991231), with_century(n));
  date.whens.emplace_back(within(n, 10000101, 99991231), Expression(n));
  date.whens.emplace_back(make_and(within(n, 101000000, 991231235959), time_of_day(n)),
                          with_century(date_of_time));
  date.whens.emplace_back(make_and(within(n, 10000101000000, 99991231235959), time_of_day(n)),
                          Expression(date_of_time));
  Expression dated =
      select_of(make_expression_list(named(Expression::make<K::Case>(std::move(date)), "_tarnwick_v")),
                std::move(digits));
  const Expression v = make_column("_tarnwick_v");
  Expression parts =
      select_of(make_expression_list(
                    named(make_binary<K::Div>(Expression(v), number(10000)), "_tarnwick_y"),
                    named(make_binary<K::Mod>(make_binary<K::Div>(Expression(v), number(100)), number(100)),
                          "_tarnwick_m"),
                    named(make_binary<K::Mod>(Expression(v), number(100)), "_tarnwick_d")),
                std::move(dated));
  const Expression y = make_column("_tarnwick_y");
  const Expression m = make_column("_tarnwick_m");
  const Expression d = make_column("_tarnwick_d");
  // The day exists when the first of the month moved on by day - 1 days
  // falls on it.
  Expression first_day = make_named_function(
      "PRINTF", make_expression_list(make_string_literal("%04d-%02d-01"), Expression(y), Expression(m)));
  Expression moved = make_named_function(
      "PRINTF",
      make_expression_list(make_string_literal("+%d days"), make_binary<K::Sub>(Expression(d), number(1))));
  Expression landed = integer(make_named_function(
      "STRFTIME", make_expression_list(make_string_literal("%d"), std::move(first_day), std::move(moved))));
  Expression exists = make_or(
      make_or(make_binary<K::Eq>(Expression(m), number(0)), make_binary<K::Eq>(Expression(d), number(0))),
      make_binary<K::Eq>(std::move(landed), Expression(d)));
  ast::Paren grouped;
  grouped.this_ = std::move(exists);
  Expression valid = make_and(make_and(make_binary<K::Lte>(Expression(m), number(12)),
                                       make_binary<K::Lte>(Expression(d), number(31))),
                              Expression::make<K::Paren>(std::move(grouped)));
  ast::Case value;
  Expression part =
      node.is(K::Year)    ? y
      : node.is(K::Month) ? m
      // (month + 2) / 3 of integers is the quarter, 0 for a zero month.
      : node.is(K::Quarter)
          ? make_binary<K::Div>(make_paren(make_binary<K::Add>(Expression(m), number(2))), number(3))
          : d;
  value.whens.emplace_back(std::move(valid), std::move(part));
  ast::Subquery scalar;
  scalar.this_ =
      select_of(make_expression_list(Expression::make<K::Case>(std::move(value))), std::move(parts));
  return Expression::make<K::Subquery>(std::move(scalar));
}

// YEAR / MONTH / DAY of a column or a number literal: for a number, the
// part of the date MySQL reads from it; for any other value the part
// SQLite's date functions read (the node is kept for the SQLite transform).
Expression date_part(Expression node) {
  const Expression& x = shared_record<ast::UnaryFunc>(node).this_;
  const auto* neg = x.get_if<K::Neg>();
  const bool number_literal = spark::number_text(neg ? neg->this_ : x) != nullptr;
  if (!x.is(K::Column) && !number_literal) return node;
  Expression from_number = part_of_number_date(node, x);
  ast::In numeric;
  numeric.this_ = make_named_function("TYPEOF", make_expression_list(Expression(x)));
  numeric.expressions.push_back(make_string_literal("integer"));
  numeric.expressions.push_back(make_string_literal("real"));
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::In>(std::move(numeric)), std::move(from_number));
  c.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(c));
}

// Seconds from 0000-01-01 to 1970-01-01 (719528 days).
constexpr std::int64_t kSecondsBeforeEpoch = 62167219200;

Result<Expression> node_row(Expression node, const StatementContext&) {
  if (KindSet{K::Hour, K::Minute, K::Second}.has(node.kind())) return clock_part(std::move(node));
  if (KindSet{K::Year, K::Quarter, K::Month, K::Day, K::DayOfMonth}.has(node.kind()))
    return date_part(std::move(node));
  auto& call = node.get<K::Function>();
  const UpperKey name(call.name);
  const std::string_view n = name.view();
  if (n == "TIMESTAMPDIFF" && call.args.size() == 3) return timestamp_diff(call);
  if (n == "TIMESTAMPADD" && call.args.size() == 3) return timestamp_add(call);
  if (n == "DATE_FORMAT" && call.args.size() == 2) return date_format(call);
  if (n == "TO_SECONDS" && call.args.size() == 1)
    return make_binary<K::Add>(part("%s", call.args[0]), number(kSecondsBeforeEpoch));
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_mysql_calls_for_sqlite){
    .name = "rewrite_mysql_calls_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"write_json_end_positions_for_sqlite",
              "the recorded outcomes were made with the rows in this order"},
    .before = {"rewrite_mysql_date_arithmetic_for_sqlite",
               "the DATE_ADD it writes for TIMESTAMPADD is written for SQLite there"},
    .action = Action::Node,
    .read = kMySQLDateSources,
    .write = DialectSet{DialectType::SQLite},
    .node = node_row,
    .kinds = {Kind::Function, Kind::Hour, Kind::Minute, Kind::Second, Kind::Year, Kind::Quarter, Kind::Month,
              Kind::Day, Kind::DayOfMonth},
};

}  // namespace tarnwick
