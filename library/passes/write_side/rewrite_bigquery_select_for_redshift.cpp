// SELECTs of BigQuery origin over UNNEST of a column or path, for Redshift
// (after the comma joins became CROSS JOINs): the path itself is the source.
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  return unnest_alias_to_navigation_path(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_bigquery_select_for_redshift){
    .name = "rewrite_bigquery_select_for_redshift",
    .stage = Stage::WriteSide,
    .after = {"rewrite_bigquery_unnest_alias", "both can change a Select, from bigquery to redshift"},
    .action = Action::Node,
    .read = DialectSet{D::BigQuery},
    .write = DialectSet{D::Redshift},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
