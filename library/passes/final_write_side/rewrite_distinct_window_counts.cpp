// PostgreSQL, MySQL and SQLite take no DISTINCT in an aggregate used as a
// window function. Over a whole partition (no ORDER BY, no frame),
// COUNT(DISTINCT x) is the count of x's distinct values there, which two
// dense ranks give: a row's rank from below and its rank from above add to
// the count of distinct values plus one, NULL counted among them, so
//
//   DENSE_RANK() OVER (PARTITION BY p ORDER BY x)
//   + DENSE_RANK() OVER (PARTITION BY p ORDER BY x DESC) - 1
//   - MAX(CASE WHEN x IS NULL THEN 1 ELSE 0 END) OVER (PARTITION BY p)
//
// (the last term takes NULL out again, 0 for a partition of NULLs only).
// Other DISTINCT windows (an ordered one, a frame, a FILTER, another
// aggregate, a named window) are left to the report after this row.
#include <cstdint>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/iter.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

// The counted operand of COUNT(DISTINCT x) OVER (PARTITION BY ...) over a
// whole partition, or nullptr.
const Expression* counted_over_partition(const ast::WindowFunction& w) {
  const ast::Over& over = w.over;
  if (over.window_name || !over.order_by.empty() || over.frame || w.keep) return nullptr;
  const auto* count = w.this_.get_if<K::Count>();
  if (!count || !count->distinct || count->star || !count->this_ || count->filter || count->ignore_nulls)
    return nullptr;
  const Expression& x = *count->this_;
  // COUNT(DISTINCT a, b) counts rows of a tuple (and its NULL-guarded form
  // still holds one), which not every target orders by.
  DfsIter walk(x);
  for (const Expression* n = walk.next(); n; n = walk.next())
    if (n->is(K::Tuple)) return nullptr;
  return &x;
}

Expression dense_rank(const ast::Over& partition, const Expression& x, bool desc) {
  ast::Over over = partition;
  ast::Ordered key;
  key.this_ = x;
  key.desc = desc;
  over.order_by.push_back(std::move(key));
  return make_window_function(over, Expression::make<K::DenseRank>(ast::KindRecord<K::DenseRank>::type{}));
}

Expression any_null(const ast::Over& partition, const Expression& x) {
  ast::Case flag;
  flag.whens.emplace_back(make_binary<K::Is>(x, Expression::unit(K::Null)),
                          make_number_literal(std::int64_t{1}));
  flag.else_ = make_number_literal(std::int64_t{0});
  ast::KindRecord<K::Max>::type max;
  max.this_ = Expression::make<K::Case>(std::move(flag));
  return make_window_function(partition, Expression::make<K::Max>(std::move(max)));
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  const auto& w = node.get<K::WindowFunction>();
  const Expression* x = counted_over_partition(w);
  if (!x) return untouched(std::move(node));
  ast::Over partition;
  partition.partition_by = w.over.partition_by;
  Expression ranks = make_binary<K::Add>(dense_rank(partition, *x, false), dense_rank(partition, *x, true));
  Expression distinct_values = make_binary<K::Sub>(std::move(ranks), make_number_literal(std::int64_t{1}));
  Expression count = make_binary<K::Sub>(std::move(distinct_values), any_null(partition, *x));
  ast::Paren paren;
  paren.this_ = std::move(count);
  return Expression::make<K::Paren>(std::move(paren));
}

}  // namespace

TW_PASS_ROW(rewrite_distinct_window_counts){
    .name = "rewrite_distinct_window_counts",
    .stage = Stage::FinalWriteSide,
    .action = Action::Node,
    .write = DialectSet{D::PostgreSQL, D::MySQL, D::SQLite},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::WindowFunction},
};

}  // namespace tarnwick
