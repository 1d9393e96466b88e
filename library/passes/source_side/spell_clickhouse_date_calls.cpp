// Reading ClickHouse for another target: toDate, toDateTime, toYear,
// toMonth and the other parts, toStartOfYear, toStartOfQuarter,
// toStartOfMonth, toMonday, today() and makeDate(y, m, d) reach it as plain calls it has no function
// for; each becomes its portable tree (a cast, an EXTRACT, the
// current date), which the target's own rewrites then spell; a Date or
// a DateTime plus a number, the moment that many days or seconds later. The year's,
// quarter's or month's first day is the call DATE_TRUNC(unit, x) as a DATE, the shape the
// targets' call rewrites take (the bounds of WITH FILL included).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/shared/clickhouse_date_calls.h"
#include "transforms/statement_context.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

bool shown_cast_to(const Expression& e, bool date) {
  const auto* c = e.get_if<Kind::Cast>();
  if (!c) return false;
  return date ? std::holds_alternative<ast::DataType::Date>(c->to.value)
              : std::holds_alternative<ast::DataType::Timestamp>(c->to.value);
}

// A Date plus or less a whole number is that many days later or earlier,
// a DateTime that many seconds: the number an interval of the unit, and a
// Date's result a DATE again (a DATE plus an interval is a TIMESTAMP in
// several targets).
Expression moment_moved_by_number(Expression node) {
  auto& op = node.is(Kind::Add) ? node.get<Kind::Add>() : node.get<Kind::Sub>();
  for (bool date : {true, false}) {
    const bool moment_right =
        node.is(Kind::Add) && shown_cast_to(op.right, date) && !shown_cast_to(op.left, date);
    if (!moment_right && !shown_cast_to(op.left, date)) continue;
    Expression& amount = moment_right ? op.left : op.right;
    const std::optional<std::int64_t> n = signed_integer_literal(amount);
    if (!n) return node;
    amount = interval(make_string_literal(std::to_string(*n)),
                      date ? ast::IntervalUnit::Day : ast::IntervalUnit::Second);
    if (moment_right) std::swap(op.left, op.right);
    return date ? cast(std::move(node), ast::DataType{ast::DataType::Date{}}) : std::move(node);
  }
  return node;
}

Result<Expression> spell_date_call(Expression node, const StatementContext&) {
  if (!node.is(Kind::Function)) return moment_moved_by_number(std::move(node));
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty()) return node;
  std::string name = ascii_upper(f.name);
  for (std::string_view unit : {"YEAR", "QUARTER", "MONTH"}) {
    if (f.args.size() == 1 && name == "TOSTARTOF" + std::string(unit))
      return cast(call("DATE_TRUNC", make_string_literal(std::string(unit)), std::move(f.args[0])),
                  ast::DataType{ast::DataType::Date{}});
  }
  // The Monday of x's week, a Date as the other first days.
  if (name == "TOMONDAY" && f.args.size() == 1)
    return cast(call("DATE_TRUNC", make_string_literal("WEEK"), std::move(f.args[0])),
                ast::DataType{ast::DataType::Date{}});
  if (name == "TODAY" && f.args.empty()) return Expression::make<Kind::CurrentDate>();
  // makeDate(year, month, day) is the date of those parts (of two
  // arguments, a year and a day of it, it is MySQL's MAKEDATE and stays a
  // call).
  if (name == "MAKEDATE" && f.args.size() == 3) {
    ast::MakeDateFunc parts;
    parts.year = std::move(f.args[0]);
    parts.month = std::move(f.args[1]);
    parts.day = std::move(f.args[2]);
    return Expression::make<Kind::MakeDate>(std::move(parts));
  }
  if (std::optional<Expression> e = clickhouse_date_call(name, f.args)) return std::move(*e);
  return node;
}

}  // namespace

TW_PASS_ROW(spell_clickhouse_date_calls){
    .name = "spell_clickhouse_date_calls",
    .stage = Stage::SourceSide,
    .after = {"cast_call_operands_for_postgres", "both can change a Function, from clickhouse to postgresql"},
    .action = Action::Node,
    .read = DialectSet{DialectType::ClickHouse},
    .write = DialectSet::all().without(DialectSet{DialectType::ClickHouse}),
    .node = spell_date_call,
    .kinds = {Kind::Function, Kind::Add, Kind::Sub},
};

}  // namespace tarnwick
