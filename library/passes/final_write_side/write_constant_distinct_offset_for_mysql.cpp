// A SELECT DISTINCT of constants only (no column of its own rows) with an
// OFFSET, written for MySQL. Its rows are one at most, so an OFFSET of one
// or more leaves none; MariaDB stops such a query at its first row and gives
// that row whatever the OFFSET. The query becomes a derived table, which the
// LIMIT and OFFSET read from outside:
//
//   SELECT DISTINCT 1 AS c FROM t ORDER BY c LIMIT 5 OFFSET 1
//   => SELECT * FROM (SELECT DISTINCT 1 AS c FROM t ORDER BY c) AS _distinct_rows LIMIT 5 OFFSET 1
//
// (one row has no order to keep, so the ORDER BY may stay inside). MySQL's
// own text is left as its engine reads it.
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/query_wrap.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

// A projection that reads a column or a star of the query's own rows (not
// of its subqueries, which are queries of their own).
bool reads_own_rows(const Expression& e) {
  return walk_tree(e, [](const Expression& node) {
    if (node.is(K::Column) || node.is(K::Star)) return WalkStep::Stop;
    if (node.is(K::Subquery) || node.is(K::Select)) return WalkStep::SkipChildren;
    return WalkStep::Continue;
  });
}

bool constant_distinct_with_offset(const ast::Select& s) {
  if (!s.distinct || s.distinct_on || !s.offset || s.into || !s.locks.empty() || s.fetch) return false;
  for (const Expression& p : s.expressions)
    if (reads_own_rows(p)) return false;
  return true;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& s = node.get<K::Select>();
  if (!constant_distinct_with_offset(s)) return untouched(std::move(node));
  ast::Select outer;
  outer.expressions.push_back(Expression::make<K::Star>(ast::Star{}));
  outer.limit = std::move(s.limit);
  s.limit.reset();
  outer.offset = std::move(s.offset);
  s.offset = std::nullopt;
  outer.with = std::move(s.with);
  s.with.reset();
  outer.from.emplace();
  outer.from->expressions.push_back(derived_table(std::move(node), "_distinct_rows", true));
  return Expression::make<K::Select>(std::move(outer));
}

}  // namespace

TW_PASS_ROW(write_constant_distinct_offset_for_mysql){
    .name = "write_constant_distinct_offset_for_mysql",
    .stage = Stage::FinalWriteSide,
    .after = {{"rewrite_grouping_sets_as_unions", "both can change a Select: each set is a query of its own"},
              {"drop_constant_order_keys",
               "both can change a Select: the ORDER BY moves inside as it is left"},
              {"write_constant_group_keys", "both can change a Select: its GROUP BY moves inside as written"},
              {"write_ungrouped_having_as_one_group",
               "both can change a Select: the query counted into one row moves inside whole"}},
    .action = Action::Node,
    .write = DialectSet{D::MySQL},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
