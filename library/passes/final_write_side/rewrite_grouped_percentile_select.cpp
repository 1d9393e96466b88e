// Grouped PERCENTILE_CONT / PERCENTILE_DISC of PostgreSQL origin as
// partitioned window functions for T-SQL and Fabric, which have them only
// with OVER (transforms/percentile/grouped_percentile.h).
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/percentile/grouped_percentile.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  return rewrite_grouped_percentile_select(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_grouped_percentile_select){
    .name = "rewrite_grouped_percentile_select",
    .stage = Stage::FinalWriteSide,
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
