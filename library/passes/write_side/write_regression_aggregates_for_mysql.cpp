// MySQL has no correlation, covariance or regression aggregates; they are
// written with AVG, COUNT, VAR_POP and STDDEV_POP over the rows where both
// operands are known, in double precision as the sources compute them.
// For REGR_*(y, x), CORR(y, x) and COVAR_*(y, x), with
//   X = CASE WHEN y IS NOT NULL THEN CAST(x AS DOUBLE) END and Y likewise:
//
// - REGR_COUNT = COUNT(X); REGR_AVGX = AVG(X), REGR_AVGY = AVG(Y);
// - COVAR_POP = AVG(X * Y) - AVG(X) * AVG(Y);
// - COVAR_SAMP = COVAR_POP * COUNT(X) / (COUNT(X) - 1);
// - REGR_SXX = VAR_POP(X) * COUNT(X), REGR_SYY likewise,
//   REGR_SXY = COVAR_POP * COUNT(X);
// - CORR = COVAR_POP / (STDDEV_POP(X) * STDDEV_POP(Y));
// - REGR_SLOPE = COVAR_POP / VAR_POP(X),
//   REGR_INTERCEPT = AVG(Y) - REGR_SLOPE * AVG(X);
// - REGR_R2 = 1 when VAR_POP(Y) is 0 and VAR_POP(X) is not, else
//   COVAR_POP * COVAR_POP / (VAR_POP(X) * VAR_POP(Y)).
//
// A zero divisor gives NULL in MySQL, as these aggregates give over fewer
// rows than they need or operands without spread. A FILTER goes into X
// and Y (NULL outside it), which every aggregate of the form skips; a
// DISTINCT call stays as written. Under OVER each aggregate of the written
// form takes the window, which MariaDB reads only around one call.
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/windowed_form.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

enum class Stat : std::uint8_t {
  Count,
  AvgX,
  AvgY,
  CovarPop,
  CovarSamp,
  Sxx,
  Syy,
  Sxy,
  Corr,
  Slope,
  Intercept,
  R2
};

struct StatRow {
  std::string_view name;
  Stat stat;
};

constexpr StatRow kStats[] = {
    {"CORR", Stat::Corr},
    {"COVAR_POP", Stat::CovarPop},
    {"COVAR_SAMP", Stat::CovarSamp},
    {"REGR_AVGX", Stat::AvgX},
    {"REGR_AVGY", Stat::AvgY},
    {"REGR_COUNT", Stat::Count},
    {"REGR_INTERCEPT", Stat::Intercept},
    {"REGR_R2", Stat::R2},
    {"REGR_SLOPE", Stat::Slope},
    {"REGR_SXX", Stat::Sxx},
    {"REGR_SXY", Stat::Sxy},
    {"REGR_SYY", Stat::Syy},
};

Expression agg(std::string_view name, Expression x) {
  return make_aggregate_function_node(name, make_expression_list(std::move(x)), false, std::nullopt);
}

// `value` as a double where `other` is known and the call's FILTER holds,
// else NULL.
Expression paired(Expression value, Expression other, const std::optional<Expression>& filter) {
  Expression known = is_null(std::move(other), true);
  if (filter) known = make_binary<Kind::And>(paren(Expression(*filter)), std::move(known));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(known), cast(std::move(value), ast::DataType{ast::DataType::Double{}}));
  return searched_case(std::move(whens), std::nullopt);
}

struct Pair {
  Expression x;
  Expression y;

  Expression avg_x() const { return agg("AVG", x); }
  Expression avg_y() const { return agg("AVG", y); }
  Expression count() const { return agg("COUNT", x); }
  Expression covar_pop() const {
    return paren(make_binary<Kind::Sub>(agg("AVG", make_binary<Kind::Mul>(x, y)),
                                        make_binary<Kind::Mul>(avg_x(), avg_y())));
  }
  Expression slope() const { return paren(make_binary<Kind::Div>(covar_pop(), agg("VAR_POP", x))); }
};

Expression statistic(Stat stat, const Pair& p) {
  switch (stat) {
    case Stat::Count:
      return p.count();
    case Stat::AvgX:
      return p.avg_x();
    case Stat::AvgY:
      return p.avg_y();
    case Stat::CovarPop:
      return p.covar_pop();
    case Stat::CovarSamp:
      return paren(make_binary<Kind::Div>(make_binary<Kind::Mul>(p.covar_pop(), p.count()),
                                          paren(make_binary<Kind::Sub>(p.count(), number(1)))));
    case Stat::Sxx:
      return paren(make_binary<Kind::Mul>(agg("VAR_POP", p.x), p.count()));
    case Stat::Syy:
      return paren(make_binary<Kind::Mul>(agg("VAR_POP", p.y), p.count()));
    case Stat::Sxy:
      return paren(make_binary<Kind::Mul>(p.covar_pop(), p.count()));
    case Stat::Corr:
      return paren(make_binary<Kind::Div>(
          p.covar_pop(), paren(make_binary<Kind::Mul>(agg("STDDEV_POP", p.x), agg("STDDEV_POP", p.y)))));
    case Stat::Slope:
      return p.slope();
    case Stat::Intercept:
      return paren(make_binary<Kind::Sub>(p.avg_y(), make_binary<Kind::Mul>(p.slope(), p.avg_x())));
    case Stat::R2: {
      std::vector<std::tuple<Expression, Expression>> whens;
      whens.emplace_back(make_binary<Kind::And>(make_binary<Kind::Eq>(agg("VAR_POP", p.y), number(0)),
                                                make_binary<Kind::Neq>(agg("VAR_POP", p.x), number(0))),
                         make_number_literal("1.0"));
      Expression ratio =
          make_binary<Kind::Div>(make_binary<Kind::Mul>(p.covar_pop(), p.covar_pop()),
                                 paren(make_binary<Kind::Mul>(agg("VAR_POP", p.x), agg("VAR_POP", p.y))));
      return paren(searched_case(std::move(whens), std::move(ratio)));
    }
  }
  return p.count();
}

Result<Expression> write_statistic(Expression node, const StatementContext&) {
  if (const auto* w = node.get_if<Kind::WindowFunction>()) {
    // Only a form written above is in parentheses: one call keeps its window.
    if (w->this_.is(Kind::Paren)) return window_each_aggregate(std::move(node));
    return node;
  }
  auto& a = node.get<Kind::AggregateFunction>();
  if (a.args.size() != 2 || a.distinct) return node;
  const StatRow* row = nullptr;
  for (const StatRow& r : kStats) {
    if (word_equal(a.name, r.name)) row = &r;
  }
  if (!row) return node;
  Expression y = a.args[0];
  Expression x = a.args[1];
  std::optional<Expression> filter = std::move(a.filter);
  if (filter) {
    if (auto* w = filter->get_if<Kind::Where>()) filter = Expression(std::move(w->this_));
  }
  Pair p{paired(Expression(x), Expression(y), filter), paired(std::move(y), std::move(x), filter)};
  return statistic(row->stat, p);
}

}  // namespace

TW_PASS_ROW(write_regression_aggregates_for_mysql){
    .name = "write_regression_aggregates_for_mysql",
    .stage = Stage::WriteSide,
    .before = {"report_unbounded_text_comparisons",
               "both can change a WindowFunction, from any dialect but mysql to mysql"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .node = write_statistic,
    .kinds = {Kind::AggregateFunction, Kind::WindowFunction},
};

}  // namespace tarnwick
