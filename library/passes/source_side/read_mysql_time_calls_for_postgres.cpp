// Reading MySQL's conversion calls for PostgreSQL, which reads TIME(x) and
// TIMESTAMP(x) as type names with a precision and has no one-argument
// TO_CHAR:
//
// - TIME(x): the time of day of a time, datetime or text, 00:00:00 for a
//   date. A date cannot be cast to TIME, so a date takes the way through a
//   timestamp; where x's type is not known it chooses at run time (each
//   branch reads x through its text, so both take a value of any type):
//     CASE WHEN CAST(PG_TYPEOF(x) AS TEXT) IN ('date')
//     THEN CAST(CAST(CAST(x AS TEXT) AS TIMESTAMP) AS TIME)
//     ELSE CAST(CAST(x AS TEXT) AS TIME) END
// - TIMESTAMP(x): the date or datetime as a datetime, CAST(x AS TIMESTAMP);
//   TIMESTAMP(x, t) adds the time t to it, as an interval read from t's
//   text.
// - TO_CHAR(x): the text of a date or datetime in the default format,
//   YYYY-MM-DD HH24:MI:SS (a date at midnight, no fraction of a second):
//   TO_CHAR(CAST(x AS TIMESTAMP), 'YYYY-MM-DD HH24:MI:SS').
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/interval_text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;
using DT = ast::DataType;

DT timestamp_type() { return DT{DT::Timestamp{std::nullopt, false}}; }

Expression time_of(Expression x) {
  switch (temporal_operand(x)) {
    case TemporalOperand::Date:
      return cast(cast(std::move(x), timestamp_type()), DT{DT::Time{}});
    case TemporalOperand::Timestamp:
      return cast(std::move(x), DT{DT::Time{}});
    case TemporalOperand::Unknown:
      break;
  }
  if (string_text(x)) return cast(std::move(x), DT{DT::Time{}});
  std::vector<Expression> date;
  date.push_back(make_string_literal("date"));
  Expression is_date = make_in(cast(call("PG_TYPEOF", Expression(x)), DT{DT::Text{}}), std::move(date));
  Expression midnight = cast(cast(cast(Expression(x), DT{DT::Text{}}), timestamp_type()), DT{DT::Time{}});
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(is_date), std::move(midnight));
  return searched_case(std::move(whens), cast(cast(std::move(x), DT{DT::Text{}}), DT{DT::Time{}}));
}

// The time t as an interval: a string literal as it is, anything else
// through its text (a TIME and a number of seconds read alike).
Expression time_span(Expression t) {
  if (!string_text(t)) t = cast(std::move(t), DT{DT::Text{}});
  return cast(std::move(t), DT{DT::Interval{}});
}

Result<Expression> read_time_call(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.distinct) return untouched(std::move(node));
  const std::size_t n = f.args.size();
  if (n == 1 && word_equal(f.name, "TIME")) return time_of(std::move(f.args[0]));
  if (n == 1 && word_equal(f.name, "TO_CHAR"))
    return call("TO_CHAR", cast(std::move(f.args[0]), timestamp_type()),
                make_string_literal("YYYY-MM-DD HH24:MI:SS"));
  if (word_equal(f.name, "TIMESTAMP") && (n == 1 || n == 2)) {
    Expression stamp = cast(std::move(f.args[0]), timestamp_type());
    if (n == 1) return stamp;
    return make_binary<Kind::Add>(std::move(stamp), time_span(std::move(f.args[1])));
  }
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(read_mysql_time_calls_for_postgres){
    .name = "read_mysql_time_calls_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"read_mysql_hex_by_value_type", "shares the walk of the node rows before it"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = read_time_call,
    .kinds = {Kind::Function},
    .shares_walk = true,
};

}  // namespace tarnwick
