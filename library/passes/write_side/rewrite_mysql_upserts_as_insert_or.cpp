// MySQL's upserts written for the targets of INSERT OR IGNORE / INSERT OR
// REPLACE and ON CONFLICT without a conflict target (which, as ON DUPLICATE
// KEY UPDATE, then fires on any unique key): INSERT IGNORE as INSERT OR
// IGNORE, ON DUPLICATE KEY UPDATE as ON CONFLICT DO UPDATE SET
// (transforms/upserts). REPLACE INTO is left to the target's own pass.
#include <optional>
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
  if (insert.conflict_action) return node;
  const std::string dialect(dialect_name(context.write_kind()));
  if (insert.is_replace) return node;
  if (insert.ignore && !insert.on_conflict) {
    insert.ignore = false;
    insert.conflict_action = "IGNORE";
    return node;
  }
  const auto* clause = insert.on_conflict ? insert.on_conflict->get_if<Kind::OnConflict>() : nullptr;
  if (!clause || !clause->duplicate) return node;
  if (insert.ignore) return Error::unsupported("INSERT IGNORE with ON DUPLICATE KEY UPDATE", dialect);
  TW_TRY(Expression rewritten,
         duplicate_key_as_conflict(*clause, insert.table.name.name, std::nullopt, dialect));
  insert.on_conflict = std::move(rewritten);
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_mysql_upserts_as_insert_or){
    .name = "rewrite_mysql_upserts_as_insert_or",
    .stage = Stage::WriteSide,
    .after = {"rewrite_postgres_upserts_for_mysql",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::MySQL},
    .write = DialectSet{D::SQLite, D::DuckDB},
    .node = node_row,
    .kinds = {Kind::Insert},
};

}  // namespace tarnwick
