// MySQL's YEAR(c), QUARTER(c), MONTH(c), DAY(c) and DAYOFMONTH(c) of a
// column or a number literal (the generic reader's too) for SQLite: MySQL
// reads the whole part of a number that is not negative as a date: 0 the
// zero date, [YY]YYMMDD or [YY]YYMMDDHHMMSS (years 00 to 69 in 2000, 70 to 99
// in 1900) with a valid time of day; a zero month or day is kept, any other
// date must exist, and any other number gives NULL. The date is read once,
// in a scalar subquery of derived tables, which is why this is a pass and
// not a rule of the normalization; a text keeps SQLite's reading.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/spark/shapes.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// The readers whose date parts of a number are MySQL's: the generic reader
// takes MySQL's date calls as MySQL does.
constexpr DialectSet kMySQLDateSources{DialectType::MySQL, DialectType::Generic};

using K = Kind;

Expression number(std::int64_t n) { return make_number_literal(n); }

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
  whole.whens.emplace_back(make_binary<K::Gte>(Expression(x), number(0)), make_integer_cast(Expression(x)));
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
  Expression landed = make_integer_cast(make_named_function(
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

Result<Expression> node_row(Expression node, const StatementContext&) { return date_part(std::move(node)); }

}  // namespace

TW_PASS_ROW(rewrite_mysql_number_dates_for_sqlite){
    .name = "rewrite_mysql_number_dates_for_sqlite",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = kMySQLDateSources,
    .write = DialectSet{DialectType::SQLite},
    .node = node_row,
    .kinds = {Kind::Year, Kind::Quarter, Kind::Month, Kind::Day, Kind::DayOfMonth},
};

}  // namespace tarnwick
