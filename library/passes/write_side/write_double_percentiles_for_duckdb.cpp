// PostgreSQL's PERCENTILE_CONT reads its sort key as DOUBLE PRECISION (or as
// an interval) and gives a double; DuckDB's keeps a DECIMAL key's scale, so
// the quartile of a DECIMAL(10, 2) column is cut to two decimals (3.62 for
// 3.625). Written for DuckDB the key is cast to DOUBLE, unless it is known
// to be an interval (an INTERVAL literal or a cast to INTERVAL).
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

bool known_interval(const Expression& e) {
  if (e.is(K::Interval)) return true;
  const auto* c = e.get_if<K::Cast>();
  return c && c->to.is<DT::Interval>();
}

bool is_percentile_cont(const Expression& e) {
  if (e.is(K::PercentileCont)) return true;
  const auto* f = e.get_if<K::AggregateFunction>();
  return f && word_equal(f->name, "percentile_cont");
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& w = node.get<K::WithinGroup>();
  if (w.order_by.size() != 1 || !is_percentile_cont(w.this_) || known_interval(w.order_by.front().this_)) {
    return node;
  }
  ast::Cast key;
  key.this_ = std::move(w.order_by.front().this_);
  key.to = DT{DT::Double{}};
  w.order_by.front().this_ = make_cast_node(std::move(key));
  return node;
}

}  // namespace

TW_PASS_ROW(write_double_percentiles_for_duckdb){
    .name = "write_double_percentiles_for_duckdb",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet{DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::WithinGroup},
};

}  // namespace tarnwick
