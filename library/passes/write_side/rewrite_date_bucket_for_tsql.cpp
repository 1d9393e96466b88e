// DATE_BIN as DATE_BUCKET, FETCH ... WITH TIES as TOP (n) WITH TIES and
// OVERLAPS in the search conditions of every SELECT
// (transforms/tsql/date_bucket.h), DISTINCT ON as a row number
// (distinct_on_rewrite) and, from another dialect, COUNT as COUNT_BIG
// (rewrite_count_as_count_big), for T-SQL and Fabric: one walk in which each
// node is handed to these rewrites in that order, as rows sharing a walk
// would hand it. The rewrites look at SELECTs and calls, which nearly every
// statement holds, for fields and names that few hold: the statement is
// walked only where a read of the tree finds one of those.
#include <span>
#include <utility>

#include "expressions/nodes.h"
#include "passes/node_walk.h"
#include "passes/rewrites.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/tsql/date_bucket.h"
#include "transforms/untouched.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// COUNT_BIG keeps the width of another dialect's count.
bool counts_as_count_big(const StatementContext& c) { return !kTsqlFamily.contains(c.read_kind()); }

// Whether a read of the tree finds a node one of the rewrites may change.
bool holds_work(const Expression& statement, bool counts) {
  return walk_tree(statement, [counts](const Expression& e) {
    switch (e.kind()) {
      case K::DateBin:
      case K::Overlaps:
        return WalkStep::Stop;
      case K::Count:
        return counts ? WalkStep::Stop : WalkStep::Continue;
      case K::Function:
        return word_equal(e.get<K::Function>().name, "date_bin") ? WalkStep::Stop : WalkStep::Continue;
      case K::Select: {
        const ast::Select& s = e.get<K::Select>();
        const bool ties = s.fetch && s.fetch->with_ties;
        const bool distinct_on = s.distinct_on && !s.distinct_on->empty();
        return ties || distinct_on ? WalkStep::Stop : WalkStep::Continue;
      }
      default:
        return WalkStep::Continue;
    }
  });
}

Result<Expression> date_bucket_node(Expression node, const StatementContext&) {
  return tsql_date_bin_and_select_callback(std::move(node));
}

Result<Expression> statement_row(Expression statement, const StatementContext& context) {
  const bool counts = counts_as_count_big(context);
  if (!holds_work(statement, counts)) return untouched(std::move(statement));
  const NodeStep steps[] = {
      {date_bucket_node, kDateBinAndSelectKinds},
      {rewrite_distinct_on_node, KindSet{K::Select}},
      {rewrite_count_as_count_big_node, KindSet{K::Count}},
  };
  return walk_with_node_callbacks(std::move(statement), context,
                                  std::span<const NodeStep>(steps, counts ? 3 : 2));
}

}  // namespace

TW_PASS_ROW(rewrite_date_bucket_for_tsql){
    .name = "rewrite_date_bucket_for_tsql",
    .stage = Stage::WriteSide,
    .action = Action::Statement,
    .write = kTsqlFamily,
    .statement = statement_row,
    .kinds = kDateBinAndSelectKinds | KindSet{Kind::Count},
};

}  // namespace tarnwick
