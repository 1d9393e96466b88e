// ADD_MONTHS of Oracle, Snowflake and Redshift moves a month's last day to
// the last day of the new month (2000-02-29 plus one month is 2000-03-31);
// DuckDB's month arithmetic keeps the day number (2000-03-29). Written for
// DuckDB: the last day of the shifted month, with the operand's time of
// day, where the operand is a month's last day, else the plain shift.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "normalization/helpers.h"
#include "passes/context.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;
using DT = ast::DataType;

Expression cast_to(Expression e, DT type) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(type);
  return make_cast_node(std::move(c));
}

DT timestamp() { return DT{DT::Timestamp{std::nullopt, false}}; }

Expression last_day(Expression e) {
  ast::LastDayFunc l;
  l.this_ = std::move(e);
  return Expression::make<K::LastDay>(std::move(l));
}

Expression add_months(const Expression& d, const Expression& n) {
  ast::BinaryFunc f;
  f.this_ = Expression(d);
  f.expression = Expression(n);
  return Expression::make<K::AddMonths>(std::move(f));
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  const auto& f = node.get<K::AddMonths>();
  const Expression& d = f.this_;
  const Expression& n = f.expression;
  Expression month_end = make_binary<K::Eq>(cast_to(Expression(d), DT{DT::Date{}}), last_day(Expression(d)));
  Expression time_of_day = make_paren(make_binary<K::Sub>(
      cast_to(Expression(d), timestamp()), cast_to(cast_to(Expression(d), DT{DT::Date{}}), timestamp())));
  Expression new_month_end =
      make_binary<K::Add>(cast_to(last_day(add_months(d, n)), timestamp()), std::move(time_of_day));
  ast::Case c;
  c.whens.emplace_back(std::move(month_end), std::move(new_month_end));
  c.else_ = add_months(d, n);
  return Expression::make<K::Case>(std::move(c));
}

}  // namespace

TW_PASS_ROW(read_month_end_add_months_for_duckdb){
    .name = "read_month_end_add_months_for_duckdb",
    .stage = Stage::SourceSide,
    .step = 86,
    .action = Action::Node,
    .read = DialectSet{D::Oracle, D::Snowflake, D::Redshift},
    .write = DialectSet{D::DuckDB},
    .node = node_row,
    .kinds = {Kind::AddMonths},
};

}  // namespace tarnwick
