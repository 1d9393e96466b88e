// A HAVING in a query with no GROUP BY whose projections aggregate nothing.
// PostgreSQL and DuckDB read such a query as one group of all the rows its
// FROM and WHERE give: one row where the HAVING holds, over no rows too.
// SQLite refuses a HAVING where the projections aggregate nothing (what the
// HAVING aggregates aside), and MySQL filters each row by a HAVING that
// aggregates nothing, as by a WHERE. The one group is counted in a derived
// table with the HAVING's value, which then filters that one row:
//
//   SELECT e FROM f WHERE w HAVING h
//   => SELECT e FROM (SELECT COUNT(*), h AS _keep FROM f WHERE w) AS _all_rows WHERE _all_rows._keep
//
// Such a query reads no column of its rows outside the WHERE and the HAVING
// (a column is neither grouped nor aggregated), so the projections keep
// their meaning.
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

// The readers whose HAVING without GROUP BY makes all the rows one group.
constexpr DialectSet kOneGroupReaders{D::PostgreSQL, D::DuckDB};

// An aggregate (or a window, which is read over the group) of the query
// itself, not of its subqueries.
bool aggregates(const Expression& e) {
  return walk_tree(e, [](const Expression& node) {
    if (is_aggregate_kind(node) || node.is(K::WindowFunction) || node.is(K::AggregateFunction))
      return WalkStep::Stop;
    if (node.is(K::Subquery) || node.is(K::Select)) return WalkStep::SkipChildren;
    return WalkStep::Continue;
  });
}

bool ungrouped_having(const ast::Select& s) {
  if (!s.having || s.group_by || s.windows || s.distinct_on || !s.lateral_views.empty() || s.prewhere)
    return false;
  for (const Expression& p : s.expressions)
    if (aggregates(p)) return false;
  if (s.order_by)
    for (const ast::Ordered& o : s.order_by->expressions)
      if (aggregates(o.this_)) return false;
  return true;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& s = node.get<K::Select>();
  if (!ungrouped_having(s)) return untouched(std::move(node));
  ast::Select rows;
  ast::CountFunc count;
  count.star = true;
  rows.expressions.push_back(Expression::make<K::Count>(std::move(count)));
  rows.expressions.push_back(make_alias(std::move(s.having->this_), "_keep"));
  rows.from = std::move(s.from);
  rows.joins = std::move(s.joins);
  rows.where_clause = std::move(s.where_clause);
  s.joins.clear();
  ast::Subquery derived;
  derived.this_ = Expression::make<K::Select>(std::move(rows));
  derived.alias = make_identifier("_all_rows");
  derived.alias_explicit_as = true;
  ast::From from;
  from.expressions.push_back(Expression::make<K::Subquery>(std::move(derived)));
  s.from = std::move(from);
  ast::Where where;
  where.this_ = make_qualified_column("_all_rows", "_keep");
  s.where_clause = std::move(where);
  s.having.reset();
  return node;
}

}  // namespace

TW_PASS_ROW(write_ungrouped_having_as_one_group){
    .name = "write_ungrouped_having_as_one_group",
    .stage = Stage::FinalWriteSide,
    .after = {{"rewrite_grouping_sets_as_unions",
               "both can change a Select: each grouping set is a query with its GROUP BY, left here"},
              {"cast_recursive_values_to_anchor_types",
               "both can change a Select, from postgresql to sqlite"},
              {"drop_constant_order_keys",
               "both can change a Select: the ORDER BY is kept as that row leaves it"},
              {"write_constant_group_keys",
               "both can change a Select: a GROUP BY of constants is kept there as a key, so its query "
               "stays grouped here"}},
    .action = Action::Node,
    .read = kOneGroupReaders,
    .write = DialectSet{D::SQLite, D::MySQL},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
