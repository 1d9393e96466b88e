// UNNEST sources of SELECTs of BigQuery origin: the alias that names the
// value becomes a column alias under a generated table alias, and UNNEST
// items after the first FROM item become CROSS JOINs.
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  return bigquery_unnest_from_items(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_bigquery_unnest_select){
    .name = "rewrite_bigquery_unnest_select",
    .stage = Stage::WriteSide,
    .after = {"rewrite_bigquery_unnest_for_duckdb", "both can change a Select, from bigquery to duckdb"},
    .action = Action::Node,
    .read = DialectSet{D::BigQuery},
    .write = DialectSet{D::DuckDB, D::Spark, D::Trino, D::Presto, D::Databricks, D::Athena},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
