// Reading DuckDB for PostgreSQL where DuckDB answers NaN and PostgreSQL
// fails or answers NULL:
//
// - ACOSH(x) below 1 is NaN in DuckDB, an error in PostgreSQL: CASE WHEN
//   x < 1 THEN NaN ELSE ACOSH(x) END (a NULL x stays NULL). A number
//   literal of 1 or more stays as written.
// - CORR(y, x) and REGR_SLOPE(y, x) over rows without variance (one row,
//   or a constant operand) are NaN in DuckDB, NULL in PostgreSQL; both are
//   NULL over no rows. Written as COALESCE(f(y, x), CASE WHEN
//   REGR_COUNT(y, x) > 0 THEN NaN END), REGR_COUNT with the same DISTINCT
//   and FILTER; under OVER each call takes the window.
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using namespace duckdb_build;

Expression nan() {
  return cast(make_string_literal(std::string("NaN")), ast::DataType{ast::DataType::Double{}});
}

// A number literal of at least 1, whose ACOSH both engines give.
bool at_least_one(const Expression& e) {
  const std::string* text = number_text(e);
  if (!text || text->empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text->c_str(), &end);
  return end == text->c_str() + text->size() && v >= 1;
}

Expression acosh(Expression node) {
  ast::Function& f = node.get<K::Function>();
  if (at_least_one(f.args[0])) return node;
  Expression below = make_binary<K::Lt>(f.args[0], number(1));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(below), nan());
  return searched_case(std::move(whens), std::move(node));
}

bool nan_without_variance(const ast::AggregateFunction& f) {
  return f.args.size() == 2 && f.order_by.empty() &&
         (word_equal(f.name, "CORR") || word_equal(f.name, "REGR_SLOPE"));
}

// The same aggregate, counting the rows where both operands are set.
Expression pair_count(const Expression& statistic) {
  Expression count = statistic;
  count.get<K::AggregateFunction>().name = "REGR_COUNT";
  return count;
}

Expression nan_when_counted(Expression statistic, Expression count) {
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(make_binary<K::Gt>(std::move(count), number(0)), nan());
  return make_coalesce(
      make_expression_list(std::move(statistic), searched_case(std::move(whens), std::nullopt)));
}

// The COALESCE made above: the statistic and the CASE over its count.
bool is_guard(const Expression& e) {
  const auto* c = e.get_if<K::Coalesce>();
  if (!c || c->expressions.size() != 2 || !c->expressions[1].is(K::Case)) return false;
  const auto* agg = c->expressions[0].get_if<K::AggregateFunction>();
  return agg && nan_without_variance(*agg);
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  if (auto* w = node.get_if<K::WindowFunction>()) {
    if (!is_guard(w->this_)) return node;
    Expression statistic = std::move(w->this_.get<K::Coalesce>().expressions[0]);
    Expression count = node;
    count.get<K::WindowFunction>().this_ = pair_count(statistic);
    node.get<K::WindowFunction>().this_ = std::move(statistic);
    return nan_when_counted(std::move(node), std::move(count));
  }
  if (const auto* agg = node.get_if<K::AggregateFunction>()) {
    if (!nan_without_variance(*agg)) return node;
    Expression count = pair_count(node);
    return nan_when_counted(std::move(node), std::move(count));
  }
  const ast::Function& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 1 || !word_equal(f.name, "ACOSH"))
    return node;
  return acosh(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_nan_results_for_postgres){
    .name = "rewrite_duckdb_nan_results_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"read_empty_count", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::Function, Kind::AggregateFunction, Kind::WindowFunction},
};

}  // namespace tarnwick
