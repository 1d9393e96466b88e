// Reading Snowflake, DuckDB, Spark, ClickHouse or Databricks: ORDER BY ALL
// expanded to positions where the target lacks it (in SELECTs, set
// operations and subqueries), and DuckDB's CHAR / VARCHAR read as TEXT.
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/target_rewrite/order_by_all_rewrite.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext& context) {
  return target_rewrite_callback(OrderByAllRewrite::of(context.read_kind(), context.write_kind()),
                                 std::move(node));
}

}  // namespace

TW_PASS_ROW(target_rewrite){
    .name = "target_rewrite",
    .stage = Stage::Portability,
    .step = 50,
    .action = Action::Node,
    .read = kTargetRewriteSources,
    .node = node_row,
    .kinds = {Kind::DataType, Kind::Select, Kind::Union, Kind::Intersect, Kind::Except, Kind::Subquery},
};

}  // namespace tarnwick
