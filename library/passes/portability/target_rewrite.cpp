// Reading Snowflake, DuckDB, Spark, ClickHouse or Databricks: ORDER BY ALL
// expanded to positions where the target lacks it (in SELECTs, set
// operations and subqueries), and DuckDB's CHAR / VARCHAR read as TEXT.
#include "passes/node_walk.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/target_rewrite/order_by_all_rewrite.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext& context) {
  return target_rewrite_callback(OrderByAllRewrite::of(context.read_kind(), context.write_kind()),
                                 std::move(node));
}

// The callback's nodes, in a statement that holds an ORDER BY or a data
// type (what it rewrites).
Result<Expression> statement_row(Expression statement, const StatementContext& context) {
  if (!target_rewrite_may_change(OrderByAllRewrite::of(context.read_kind(), context.write_kind()), statement,
                                 context.facts))
    return untouched(std::move(statement));
  return walk_with_node_callback(
      std::move(statement), context, node_row,
      KindSet{Kind::DataType, Kind::Select, Kind::Union, Kind::Intersect, Kind::Except, Kind::Subquery});
}

}  // namespace

TW_PASS_ROW(target_rewrite){
    .name = "target_rewrite",
    .stage = Stage::Portability,
    .after = {"check_vertica_constructs",
              "both can change a DataType or OrderBy, from snowflake, duckdb, spark and 2 more to vertica"},
    .action = Action::Statement,
    .read = kTargetRewriteSources,
    .statement = statement_row,
    .kinds = {Kind::DataType, Kind::OrderBy},
    // An ORDER BY is work only as ORDER BY ALL, whose element is a `Var`.
    .needs = {Kind::DataType, Kind::Var},
};

}  // namespace tarnwick
