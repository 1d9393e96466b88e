// A joined unnest call under a table alias without column aliases: the
// alias names the value, so it moves into the column list under the table
// alias "_u".
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  return unnest_alias_to_column_alias(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_unnest_joins_for_trino){
    .name = "rewrite_unnest_joins_for_trino",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL, D::Redshift},
    .write = DialectSet{D::Trino, D::Presto, D::Athena},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
