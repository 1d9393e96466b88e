// MySQL's clock calls whose DuckDB namesakes mean something else:
//
// - TO_SECONDS(d): the seconds since the year 0, the epoch seconds of d as
//   a timestamp plus the seconds from 0000-01-01 to 1970-01-01 (DuckDB's
//   TO_SECONDS makes an interval of its number).
// - HOUR(n), MINUTE(n) of a number literal: MySQL reads the number as the
//   time [H]HMMSS, NULL when the minutes or seconds pass 59 (DuckDB has no
//   HOUR of a number). Other operands keep the call.
// - YEAR, QUARTER, MONTH, DAY, DAYOFMONTH, DAYOFYEAR, HOUR, MINUTE and
//   SECOND of a text literal shaped as a date or timestamp: the text cast to
//   TIMESTAMP (DuckDB cannot choose the call's type for a bare text).
// - YEAR, QUARTER, MONTH, DAY, DAYOFMONTH, DAYOFYEAR and SECOND of an
//   operand not known to be a date or time (a column of unknown type, a
//   number): MySQL reads a number or any text as a date, DuckDB's calls
//   fail on the engine for them, so the call is reported.
// - TIMESTAMPADD by days or more of an operand not known to be a date or a
//   timestamp: a DATE stays a DATE in MySQL, DuckDB's sum is a timestamp;
//   written as it stands and reported.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "normalization/scalar_dates.h"
#include "passes/driver.h"
#include "passes/write_side/mysql_date_parts.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/interval_text.h"
#include "transforms/pass_row.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

// Seconds from 0000-01-01 to 1970-01-01 (719528 days).
constexpr long long kSecondsBeforeEpoch = 62167219200;

Expression cast_to(Expression e, DT type) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(type);
  return make_cast_node(std::move(c));
}

Expression paren(Expression e) { return make_paren(std::move(e)); }

Expression int_div(Expression left, Expression right) {
  ast::BinaryFunc d;
  d.this_ = std::move(left);
  d.expression = std::move(right);
  return Expression::make<K::IntDiv>(std::move(d));
}

bool is_number_literal(const Expression& e) {
  if (const auto* neg = e.get_if<K::Neg>()) return duckdb_build::number_text(neg->this_) != nullptr;
  return duckdb_build::number_text(e) != nullptr;
}

Expression to_seconds(Expression d) {
  Expression epoch =
      duckdb_build::call("EPOCH", cast_to(std::move(d), DT{DT::Timestamp{std::nullopt, false}}));
  return paren(make_binary<K::Add>(cast_to(std::move(epoch), DT{DT::BigInt{}}),
                                   duckdb_build::number(kSecondsBeforeEpoch)));
}

// HOUR / MINUTE of the number x read as [H]HMMSS.
Expression clock_part(bool hour, const Expression& x) {
  using duckdb_build::number;
  auto digits = [&] {
    return cast_to(duckdb_build::call("TRUNC", duckdb_build::call("ABS", Expression(x))), DT{DT::BigInt{}});
  };
  auto below_60 = [](Expression e) { return make_binary<K::Lt>(std::move(e), number(60)); };
  Expression seconds_ok = below_60(make_binary<K::Mod>(digits(), number(100)));
  Expression minutes = make_binary<K::Mod>(paren(int_div(digits(), number(100))), number(100));
  Expression minutes_ok = below_60(Expression(minutes));
  Expression part = hour ? int_div(digits(), number(10000)) : std::move(minutes);
  ast::Case valid;
  valid.whens.emplace_back(make_binary<K::And>(std::move(seconds_ok), std::move(minutes_ok)),
                           std::move(part));
  return Expression::make<K::Case>(std::move(valid));
}

bool is_date_part(Kind kind) {
  return KindSet{K::Year,      K::Quarter, K::Month,  K::Day,   K::DayOfMonth,
                 K::DayOfYear, K::Hour,    K::Minute, K::Second}
      .has(kind);
}

bool whole_days_or_more(std::string_view unit) {
  if (unit.starts_with("SQL_TSI_")) unit.remove_prefix(8);
  const auto named = scalar::interval_unit_of(unit);
  return named && scalar::whole_days_or_more(*named);
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  if (is_date_part(node.kind())) {
    Expression& x = shared_record<ast::UnaryFunc>(node).this_;
    if (x.is(K::Literal) && std::holds_alternative<ast::Literal::String>(x.get<K::Literal>().value) &&
        temporal_operand(x) != TemporalOperand::Unknown) {
      x = cast_to(std::move(x), DT{DT::Timestamp{std::nullopt, false}});
      return node;
    }
    for (const auto& [kind, part] : kMySqlDatePartCalls) {
      if (node.kind() == kind && temporal_operand(x) == TemporalOperand::Unknown) {
        return Error::unsupported("the function " + std::string(part) +
                                      " of an operand not known to be a date or time (MySQL reads a number "
                                      "as a date)",
                                  "duckdb");
      }
    }
  }
  if (const auto* h = node.get_if<K::Hour>())
    return is_number_literal(h->this_) ? clock_part(true, h->this_) : node;
  if (const auto* m = node.get_if<K::Minute>())
    return is_number_literal(m->this_) ? clock_part(false, m->this_) : node;
  if (!node.is(K::Function)) return node;
  auto& call = node.get<K::Function>();
  const UpperKey name(call.name);
  if (name.view() == "TO_SECONDS" && call.args.size() == 1) return to_seconds(std::move(call.args[0]));
  if (name.view() == "TIMESTAMPADD" && call.args.size() == 3 &&
      whole_days_or_more(scalar::unit_text(call.args[0])) &&
      temporal_operand(call.args[2]) == TemporalOperand::Unknown) {
    TW_CHECK(
        refuse_or_note(context, Error::unsupported("TIMESTAMPADD by days or more of an operand not known "
                                                   "to be a date or a timestamp (a DATE stays a DATE "
                                                   "in MySQL)",
                                                   "duckdb")));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_mysql_clock_calls_for_duckdb){
    .name = "rewrite_mysql_clock_calls_for_duckdb",
    .stage = Stage::WriteSide,
    .after = {"rewrite_mysql_calls_for_sqlite",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL},
    .write = DialectSet{DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::Function, Kind::Hour, Kind::Minute, Kind::Year, Kind::Quarter, Kind::Month, Kind::Day,
              Kind::DayOfMonth, Kind::DayOfYear, Kind::Second},
};

}  // namespace tarnwick
