// FIRST(x) and LAST(x) over a window, as Spark and Hive read them, are the
// first and last value of the frame: FIRST_VALUE(x) / LAST_VALUE(x) OVER
// (...), IGNORE NULLS kept, for targets that have no FIRST or LAST (Hive
// then writes FIRST_VALUE(x, TRUE)). The
// aggregate forms (no window) are the normalization's. A call with
// DISTINCT, FILTER or an ORDER BY of its own stays as read.
#include <utility>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/window_functions.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

template <Kind Value>
Expression value_function(ast::AggFunc a) {
  typename ast::KindRecord<Value>::type value;
  value.this_ = std::move(a.this_);
  value.ignore_nulls = a.ignore_nulls;
  return Expression::make<Value>(std::move(value));
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& window = node.get<K::WindowFunction>();
  const bool first = window.this_.is(K::First);
  if (!first && !window.this_.is(K::Last)) return untouched(std::move(node));
  ast::AggFunc& a = first ? window.this_.get<K::First>() : window.this_.get<K::Last>();
  if (a.distinct || a.filter || !a.order_by.empty() || a.having_max || a.limit)
    return untouched(std::move(node));
  window.this_ =
      first ? value_function<K::FirstValue>(std::move(a)) : value_function<K::LastValue>(std::move(a));
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_windowed_first_last_as_value_functions){
    .name = "rewrite_windowed_first_last_as_value_functions",
    .stage = Stage::Portability,
    .after = {"check_vertica_constructs",
              "both can change a WindowFunction, from vertica to bigquery, snowflake, hive and 3 more"},
    .action = Action::Node,
    .write = DialectSet{D::Trino, D::Presto, D::Athena, D::BigQuery, D::Snowflake, D::Hive},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::WindowFunction},
};

}  // namespace tarnwick
