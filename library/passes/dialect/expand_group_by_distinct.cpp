// GROUP BY DISTINCT over grouping constructs written as one GROUPING SETS
// list (the product of the elements' sets without repeats), failing beyond
// 4096 sets with "GROUP BY DISTINCT expansion beyond {} grouping sets"
// (transforms/grouping/grouping_sets.h).
#include "expressions/nodes/queries.h"
#include "passes/node_walk.h"
#include "transforms/grouping/grouping_sets.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext& c) {
  // Only GROUP BY DISTINCT with a list is expanded.
  const auto* s = node.get_if<Kind::Select>();
  if (!s || !s->group_by || s->group_by->all != false || s->group_by->expressions.empty()) {
    return untouched(std::move(node));
  }
  return group_by_distinct_callback(c.pipeline, std::move(node));
}

bool groups_by_distinct(const Expression& e) {
  const auto* s = e.get_if<Kind::Select>();
  return s && s->group_by && s->group_by->all == false && !s->group_by->expressions.empty();
}

// Every SELECT, in a statement that holds a grouping construct (or a call
// that may spell one) and where a read of the tree finds a GROUP BY
// DISTINCT.
Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  const bool found = walk_tree(statement, [](const Expression& e) {
    return groups_by_distinct(e) ? WalkStep::Stop : WalkStep::Continue;
  });
  if (!found) return untouched(std::move(statement));
  return walk_with_node_callback(std::move(statement), c, node_row, KindSet{Kind::Select});
}

}  // namespace

TW_PASS_ROW(expand_group_by_distinct){
    .name = "expand_group_by_distinct",
    .stage = Stage::DialectPasses,
    .after = {{"rewrite_generate_subscripts", "both can change a Function in the pipeline of duckdb"},
              {"rewrite_grouping_constructs_for_tsql",
               "both can change a Cube, Function or 2 other kinds in the pipeline of fabric, tsql"}},
    .action = Action::Statement,
    .dialects = DialectSet{D::TSQL, D::Fabric, D::DuckDB, D::Spark, D::Databricks},
    .statement = statement_row,
    .kinds = {Kind::Cube, Kind::Rollup, Kind::GroupingSets, Kind::Function},
};

}  // namespace tarnwick
