// Comma-joined UNNEST sources of SELECTs of BigQuery origin as CROSS JOINs.
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  return comma_unnest_to_cross_join(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_bigquery_unnest_alias){
    .name = "rewrite_bigquery_unnest_alias",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::BigQuery},
    .write = DialectSet{D::BigQuery, D::Redshift},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
