// The targets whose string aggregates are a join of collected values write
// the join under a CASE that gives NULL for a group without values
// (transforms/shared/joined_aggregates.h). Under OVER the CASE stands where
// one call must: the window goes onto each aggregate inside it, the COUNT
// and the collection alike, so both read the same rows.
#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "transforms/pass_row.h"
#include "transforms/shared/joined_aggregates.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

Result<Expression> node_row(Expression node, const StatementContext&) {
  return spread_window_over_aggregates(std::move(node));
}

}  // namespace

TW_PASS_ROW(spread_windows_over_joined_aggregates){
    .name = "spread_windows_over_joined_aggregates",
    .stage = Stage::FinalWriteSide,
    .action = Action::Node,
    .write = DialectSet{D::Hive, D::Spark, D::Databricks, D::Trino, D::Presto, D::Athena, D::Dune},
    .node = node_row,
    .kinds = {K::WindowFunction},
};

}  // namespace tarnwick
