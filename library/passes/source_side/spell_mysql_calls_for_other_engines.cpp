// Reading MySQL for PostgreSQL, SQLite or DuckDB: calls the targets have no
// function of that name for, or one that means something else, spelled with
// the operators and date parts every one of them has.
//
// - ISNULL(x): 1 when x is NULL, else 0.
// - FIELD(x, a, b, ...): the position of the first operand equal to x, 0
//   when none is (NULL operands never equal anything).
// - WEEK(d) and WEEK(d, 0): the week of the year with Sunday as its first
//   day, 0 for the days before the first Sunday. The Sunday on or before d
//   lies on day s = DOY(d) - DOW(d) of the year; it is the ((s + 6) DIV 7)th
//   Sunday of the year (s <= 0 gives 0). Another mode is reported.
// - WEEKDAY(d): Monday 0 to Sunday 6, that is (DOW(d) + 6) % 7.
// - STD(x), STDDEV(x): the population standard deviation (the targets'
//   STDDEV is the sample's).
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;
using Field = ast::DateTimeField;

Expression extract(Field field, Expression x) {
  ast::ExtractFunc e;
  e.this_ = std::move(x);
  e.field = std::move(field);
  return Expression::make<Kind::Extract>(std::move(e));
}

Expression isnull_flag(Expression x) {
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(is_null(std::move(x)), number(1));
  return searched_case(std::move(whens), number(0));
}

Expression field_position(std::vector<Expression> args) {
  std::vector<std::tuple<Expression, Expression>> whens;
  for (std::size_t i = 1; i < args.size(); ++i)
    whens.emplace_back(make_binary<Kind::Eq>(args[0], std::move(args[i])), number(static_cast<long long>(i)));
  return searched_case(std::move(whens), number(0));
}

// (n - n % 7) / 7 is exact in every target's arithmetic (n is never
// negative here), so the cast gives the whole quotient.
Expression sunday_week(const Expression& d) {
  Expression n = paren(make_binary<Kind::Add>(
      make_binary<Kind::Sub>(extract(Field{Field::DayOfYear{}}, d), extract(Field{Field::DayOfWeek{}}, d)),
      number(6)));
  Expression whole = paren(make_binary<Kind::Sub>(n, make_binary<Kind::Mod>(n, number(7))));
  return cast(make_binary<Kind::Div>(std::move(whole), number(7)), ast::DataType{ast::DataType::Int{}});
}

Expression monday_weekday(Expression d) {
  Expression shifted =
      paren(make_binary<Kind::Add>(extract(Field{Field::DayOfWeek{}}, std::move(d)), number(6)));
  return paren(make_binary<Kind::Mod>(std::move(shifted), number(7)));
}

Expression population_stddev(Expression x) {
  ast::AggFunc a;
  a.this_ = std::move(x);
  return Expression::make<Kind::StddevPop>(std::move(a));
}

bool is_zero(const Expression& e) {
  const std::string* text = number_text(e);
  return text && *text == "0";
}

Result<Expression> spell_call(Expression node, const StatementContext& context) {
  if (node.is(Kind::Stddev)) return population_stddev(std::move(node.get<Kind::Stddev>().this_));
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty()) return untouched(std::move(node));
  const std::size_t n = f.args.size();
  if (n == 1 && word_equal(f.name, "ISNULL")) return isnull_flag(std::move(f.args[0]));
  if (n >= 2 && word_equal(f.name, "FIELD")) return field_position(std::move(f.args));
  if (n == 1 && word_equal(f.name, "WEEKDAY")) return monday_weekday(std::move(f.args[0]));
  if (n == 1 && (word_equal(f.name, "STD") || word_equal(f.name, "STDDEV")))
    return population_stddev(std::move(f.args[0]));
  if (word_equal(f.name, "WEEK") && (n == 1 || n == 2)) {
    if (n == 2 && !is_zero(f.args[1]))
      return Error::unsupported("WEEK with a mode other than 0",
                                std::string(dialect_name(context.write_kind())));
    return sunday_week(f.args[0]);
  }
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(spell_mysql_calls_for_other_engines){
    .name = "spell_mysql_calls_for_other_engines",
    .stage = Stage::SourceSide,
    .after = {"rewrite_snowflake_random_values", "shares the walk of the node rows before it"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::SQLite, DialectType::DuckDB},
    .node = spell_call,
    .kinds = {Kind::Function, Kind::Stddev},
    .shares_walk = true,
};

}  // namespace tarnwick
