// PostgreSQL's upserts written for MySQL: ON CONFLICT DO NOTHING as INSERT
// IGNORE, ON CONFLICT (k) DO UPDATE SET as ON DUPLICATE KEY UPDATE with the
// offered row as VALUES(c) (transforms/upserts). What MySQL cannot say (a
// WHERE on the update, ON CONSTRAINT) is refused.
#include <string>
#include <utility>

#include "dialect_type.h"
#include "expressions/nodes/dml.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/upserts/conflict_clauses.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext& context) {
  auto& insert = node.get<Kind::Insert>();
  const auto* clause = insert.on_conflict ? insert.on_conflict->get_if<Kind::OnConflict>() : nullptr;
  if (!clause || clause->duplicate) return node;
  const std::string dialect(dialect_name(context.write_kind()));
  if (conflict_does_nothing(*clause)) {
    if (clause->constraint || clause->index_predicate || clause->where_)
      return Error::unsupported("ON CONFLICT ... DO NOTHING on a named conflict target", dialect);
    if (insert.ignore || insert.conflict_action) return node;
    insert.on_conflict.reset();
    insert.ignore = true;
    return node;
  }
  const std::string& table = insert.table.alias ? insert.table.alias->name : insert.table.name.name;
  TW_TRY(Expression rewritten, conflict_as_duplicate_key(*clause, table, dialect));
  insert.on_conflict = std::move(rewritten);
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_upserts_for_mysql){
    .name = "rewrite_postgres_upserts_for_mysql",
    .stage = Stage::WriteSide,
    .after = {"size_mysql_text_key_columns", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::MySQL},
    .node = node_row,
    .kinds = {Kind::Insert},
};

}  // namespace tarnwick
