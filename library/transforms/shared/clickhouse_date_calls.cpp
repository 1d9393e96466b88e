#include "transforms/shared/clickhouse_date_calls.h"

#include <string_view>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression as_date(Expression x) {
  ast::Cast c;
  c.this_ = std::move(x);
  c.to = ast::DataType{ast::DataType::Date{}};
  return make_cast_node(std::move(c));
}

Expression extract(ast::DateTimeField field, Expression x) {
  ast::ExtractFunc e;
  e.this_ = std::move(x);
  e.field = std::move(field);
  return Expression::make<K::Extract>(std::move(e));
}

// The parts of a date or a time that ClickHouse reads by a call of their own
// (toSecond is not among them: its whole seconds are EXTRACT's seconds with
// their fraction in several targets).
struct PartCall {
  std::string_view name;
  ast::DateTimeField field;
};

const PartCall kPartCalls[] = {
    {"TOYEAR", ast::DateTimeField{ast::DateTimeField::Year{}}},
    {"TOQUARTER", ast::DateTimeField{ast::DateTimeField::Quarter{}}},
    {"TOMONTH", ast::DateTimeField{ast::DateTimeField::Month{}}},
    {"TODAYOFMONTH", ast::DateTimeField{ast::DateTimeField::Day{}}},
    {"TOHOUR", ast::DateTimeField{ast::DateTimeField::Hour{}}},
    {"TOMINUTE", ast::DateTimeField{ast::DateTimeField::Minute{}}},
};

}  // namespace

std::optional<Expression> clickhouse_date_call(std::string_view upper_name, std::vector<Expression>& args) {
  if (args.size() != 1) return std::nullopt;
  if (upper_name == "TODATE") return as_date(std::move(args[0]));
  // toDateTime of one operand: the time to the second, in the session's zone.
  if (upper_name == "TODATETIME") {
    ast::Cast c;
    c.this_ = std::move(args[0]);
    c.to = ast::DataType{ast::DataType::Timestamp{std::nullopt, false}};
    return make_cast_node(std::move(c));
  }
  for (const PartCall& part : kPartCalls) {
    if (upper_name == part.name) return extract(part.field, std::move(args[0]));
  }
  if (upper_name == "TOSTARTOFMONTH") {
    ast::DateTruncFunc t;
    t.this_ = std::move(args[0]);
    t.unit = ast::DateTimeField{ast::DateTimeField::Month{}};
    return as_date(Expression::make<K::DateTrunc>(std::move(t)));
  }
  return std::nullopt;
}

}  // namespace tarnwick
