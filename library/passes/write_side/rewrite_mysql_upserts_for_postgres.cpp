// MySQL's INSERT IGNORE written for PostgreSQL as ON CONFLICT DO NOTHING,
// which needs no conflict target. ON DUPLICATE KEY UPDATE needs the key as
// the target there, which the statement does not tell: the target check
// reports it, as it reports REPLACE INTO.
#include <utility>

#include "expressions/nodes/dml.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& insert = node.get<Kind::Insert>();
  if (!insert.ignore || insert.on_conflict || insert.is_replace) return untouched(std::move(node));
  insert.ignore = false;
  ast::OnConflict clause;
  clause.action = make_identifier_expression("NOTHING");
  insert.on_conflict = Expression::make<Kind::OnConflict>(std::move(clause));
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_mysql_upserts_for_postgres){
    .name = "rewrite_mysql_upserts_for_postgres",
    .stage = Stage::WriteSide,
    .after = {"rewrite_postgres_upserts_for_mysql", "shares the walk of the node rows before it"},
    .action = Action::Node,
    .read = DialectSet{D::MySQL},
    .write = DialectSet{D::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::Insert},
    .shares_walk = true,
};

}  // namespace tarnwick
