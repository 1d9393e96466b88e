// SQLite has no standard deviation, variance, covariance, correlation or
// regression aggregates; they are written as sums over the group, in double
// precision as the sources compute them. With X the operand as REAL (for the
// two-operand aggregates REGR_*(y, x), CORR(y, x), COVAR_*(y, x): X and Y
// only where both operands are known), n = COUNT(X):
//
// - Sxx = SUM(X * X) - SUM(X) * SUM(X) / n, Syy likewise,
//   Sxy = SUM(X * Y) - SUM(X) * SUM(Y) / n;
// - VAR_POP = Sxx / n, VAR_SAMP (VARIANCE) = Sxx / (n - 1), the standard
//   deviations their SQRT (of no less than 0, which rounding can give);
// - COVAR_POP = Sxy / n, COVAR_SAMP = Sxy / (n - 1);
// - CORR = Sxy / SQRT(Sxx * Syy), REGR_SLOPE = Sxy / Sxx,
//   REGR_INTERCEPT = AVG(Y) - REGR_SLOPE * AVG(X),
//   REGR_R2 = 1 when Syy is 0 and Sxx is not, else Sxy * Sxy / (Sxx * Syy);
// - REGR_COUNT = n, REGR_AVGX = AVG(X), REGR_AVGY = AVG(Y).
//
// Over no rows the sums are NULL, and a zero divisor gives NULL in SQLite,
// as these aggregates give NULL over fewer rows than they need or operands
// without spread. Under OVER each aggregate of the written form takes the
// window. A DISTINCT call (the distinct values of X are not those of X * X)
// stays as written, which the report of SQLite's missing aggregates refuses.
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/aggregate_functions.h"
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
using K = Kind;

enum class Stat : std::uint8_t {
  VarPop,
  VarSamp,
  StddevPop,
  StddevSamp,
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
  R2,
};

struct StatRow {
  std::string_view name;
  Stat stat;
  bool pair;  // takes (y, x)
};

// Upper-cased call names.
constexpr StatRow kStats[] = {
    {"CORR", Stat::Corr, true},
    {"COVAR_POP", Stat::CovarPop, true},
    {"COVAR_SAMP", Stat::CovarSamp, true},
    {"REGR_AVGX", Stat::AvgX, true},
    {"REGR_AVGY", Stat::AvgY, true},
    {"REGR_COUNT", Stat::Count, true},
    {"REGR_INTERCEPT", Stat::Intercept, true},
    {"REGR_R2", Stat::R2, true},
    {"REGR_SLOPE", Stat::Slope, true},
    {"REGR_SXX", Stat::Sxx, true},
    {"REGR_SXY", Stat::Sxy, true},
    {"REGR_SYY", Stat::Syy, true},
    {"STD", Stat::StddevPop, false},
    {"STDDEV", Stat::StddevSamp, false},
    {"STDDEV_POP", Stat::StddevPop, false},
    {"STDDEV_SAMP", Stat::StddevSamp, false},
    {"VARIANCE", Stat::VarSamp, false},
    {"VARIANCE_POP", Stat::VarPop, false},
    {"VARIANCE_SAMP", Stat::VarSamp, false},
    {"VAR_POP", Stat::VarPop, false},
    {"VAR_SAMP", Stat::VarSamp, false},
};

const StatRow* find_stat(std::string_view name) {
  for (const StatRow& r : kStats) {
    if (word_equal(name, r.name)) return &r;
  }
  return nullptr;
}

ast::DataType real_type() {
  ast::DataType::Custom real;
  real.name = "REAL";
  return ast::DataType{real};
}

// The aggregates of one call: its FILTER goes to each of them.
struct Sums {
  Expression x;
  Expression y;
  Expression counted;  // what COUNT counts: X, or the operand itself
  std::optional<Expression> filter;

  Expression agg(std::string_view name, Expression e) const {
    return make_aggregate_function_node(name, make_expression_list(std::move(e)), false, filter);
  }
  Expression n() const { return agg("COUNT", counted); }
  Expression sum(Expression e) const { return agg("SUM", std::move(e)); }
  Expression product_sum(const Expression& a, const Expression& b) const {
    return sum(make_binary<K::Mul>(Expression(a), Expression(b)));
  }
  // SUM(a * b) - SUM(a) * SUM(b) / n
  Expression deviations(const Expression& a, const Expression& b) const {
    Expression means = make_binary<K::Div>(make_binary<K::Mul>(sum(Expression(a)), sum(Expression(b))), n());
    return paren(make_binary<K::Sub>(product_sum(a, b), std::move(means)));
  }
  Expression sxx() const { return deviations(x, x); }
  Expression syy() const { return deviations(y, y); }
  Expression sxy() const { return deviations(x, y); }
  Expression less_one() const { return paren(make_binary<K::Sub>(n(), number(1))); }
  Expression slope() const { return paren(make_binary<K::Div>(sxy(), sxx())); }
};

Expression root_of(Expression e) {
  Expression at_least_zero =
      make_named_function("MAX", make_expression_list(std::move(e), make_number_literal("0.0")));
  return make_named_function("SQRT", make_expression_list(std::move(at_least_zero)));
}

Expression statistic(Stat stat, const Sums& s) {
  switch (stat) {
    case Stat::VarPop:
      return paren(make_binary<K::Div>(s.sxx(), s.n()));
    case Stat::VarSamp:
      return paren(make_binary<K::Div>(s.sxx(), s.less_one()));
    case Stat::StddevPop:
      return paren(root_of(make_binary<K::Div>(s.sxx(), s.n())));
    case Stat::StddevSamp:
      return paren(root_of(make_binary<K::Div>(s.sxx(), s.less_one())));
    case Stat::Count:
      return s.n();
    case Stat::AvgX:
      return s.agg("AVG", s.x);
    case Stat::AvgY:
      return s.agg("AVG", s.y);
    case Stat::CovarPop:
      return paren(make_binary<K::Div>(s.sxy(), s.n()));
    case Stat::CovarSamp:
      return paren(make_binary<K::Div>(s.sxy(), s.less_one()));
    case Stat::Sxx:
      return s.sxx();
    case Stat::Syy:
      return s.syy();
    case Stat::Sxy:
      return s.sxy();
    case Stat::Corr:
      return paren(make_binary<K::Div>(
          s.sxy(), make_named_function("SQRT", make_expression_list(make_binary<K::Mul>(s.sxx(), s.syy())))));
    case Stat::Slope:
      return s.slope();
    case Stat::Intercept:
      return paren(make_binary<K::Sub>(s.agg("AVG", s.y), make_binary<K::Mul>(s.slope(), s.agg("AVG", s.x))));
    case Stat::R2: {
      std::vector<std::tuple<Expression, Expression>> whens;
      whens.emplace_back(make_binary<K::And>(make_binary<K::Eq>(s.syy(), number(0)),
                                             make_binary<K::Neq>(s.sxx(), number(0))),
                         make_number_literal("1.0"));
      Expression ratio = make_binary<K::Div>(make_binary<K::Mul>(s.sxy(), s.sxy()),
                                             paren(make_binary<K::Mul>(s.sxx(), s.syy())));
      return paren(searched_case(std::move(whens), std::move(ratio)));
    }
  }
  return s.n();
}

// `value` as REAL where `other` is known, else NULL.
Expression paired(Expression value, Expression other) {
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(is_null(std::move(other), true), cast(std::move(value), real_type()));
  return searched_case(std::move(whens), std::nullopt);
}

Expression written(const StatRow& row, std::vector<Expression> args, std::optional<Expression> filter) {
  if (!row.pair) {
    Expression x = cast(Expression(args[0]), real_type());
    return statistic(row.stat, Sums{Expression(x), std::move(x), std::move(args[0]), std::move(filter)});
  }
  Expression y = args[0];
  Expression x = args[1];
  Expression first = paired(Expression(x), Expression(y));
  Sums s{Expression(first), paired(std::move(y), std::move(x)), std::move(first), std::move(filter)};
  return statistic(row.stat, s);
}

ast::AggFunc* agg_record(Expression& e) {
  switch (e.kind()) {
    case K::Stddev:
      return &e.get<K::Stddev>();
    case K::StddevPop:
      return &e.get<K::StddevPop>();
    case K::StddevSamp:
      return &e.get<K::StddevSamp>();
    case K::Variance:
      return &e.get<K::Variance>();
    case K::VarPop:
      return &e.get<K::VarPop>();
    case K::VarSamp:
      return &e.get<K::VarSamp>();
    default:
      return nullptr;
  }
}

Stat kind_stat(Kind kind) {
  switch (kind) {
    case K::VarPop:
      return Stat::VarPop;
    case K::StddevPop:
      return Stat::StddevPop;
    case K::Stddev:
    case K::StddevSamp:
      return Stat::StddevSamp;
    default:
      return Stat::VarSamp;  // Variance, VarSamp
  }
}

Result<Expression> write_statistic(Expression node, const StatementContext&) {
  switch (node.kind()) {
    case K::WindowFunction: {
      // Only a form written above is in parentheses: one call keeps its
      // window.
      if (node.get<K::WindowFunction>().this_.kind() == K::Paren)
        return window_each_aggregate(std::move(node));
      return node;
    }
    case K::AggregateFunction:
    case K::Function: {
      std::string_view name;
      std::vector<Expression>* args = nullptr;
      bool distinct = false;
      std::optional<Expression>* filter = nullptr;
      std::optional<Expression> none;
      if (node.kind() == K::AggregateFunction) {
        auto& a = node.get<K::AggregateFunction>();
        name = a.name;
        args = &a.args;
        distinct = a.distinct;
        filter = &a.filter;
      } else {
        auto& f = node.get<K::Function>();
        name = f.name;
        args = &f.args;
        distinct = f.distinct;
        filter = &none;
      }
      const StatRow* row = find_stat(name);
      if (!row || distinct || args->size() != (row->pair ? 2u : 1u)) return node;
      return written(*row, std::move(*args), std::move(*filter));
    }
    default: {
      ast::AggFunc* record = agg_record(node);
      if (!record) return node;
      ast::AggFunc& a = *record;
      if (a.distinct || !a.order_by.empty() || a.limit || a.having_max) return node;
      const Stat stat = kind_stat(node.kind());
      for (const StatRow& r : kStats) {
        if (r.stat == stat && !r.pair) {
          std::vector<Expression> args;
          args.push_back(std::move(a.this_));
          return written(r, std::move(args), std::move(a.filter));
        }
      }
      return node;
    }
  }
}

}  // namespace

TW_PASS_ROW(write_statistical_aggregates_for_sqlite){
    .name = "write_statistical_aggregates_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"write_character_codes_for_sqlite",
              "both can change a Function, from postgresql, mysql, duckdb and 7 more to sqlite"},
    .before = {"report_unbounded_text_comparisons",
               "both can change a WindowFunction, from any dialect but sqlite to sqlite"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = write_statistic,
    .kinds = {K::AggregateFunction, K::Function, K::Stddev, K::StddevPop, K::StddevSamp, K::Variance,
              K::VarPop, K::VarSamp, K::WindowFunction},
};

}  // namespace tarnwick
