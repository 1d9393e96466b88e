// MySQL's REPLACE INTO written for DuckDB as INSERT OR REPLACE. REPLACE
// deletes the clashing row and inserts the new one, so the columns it does
// not list take their defaults; DuckDB's INSERT OR REPLACE updates the
// listed columns of the clashing row and keeps the others. Only a REPLACE
// of whole rows (no column list) means the same; one with a column list is
// refused.
#include <string>

#include "dialect_type.h"
#include "expressions/nodes/dml.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext& context) {
  auto& insert = node.get<Kind::Insert>();
  if (!insert.is_replace || insert.conflict_action) return node;
  if (!insert.columns.empty())
    return Error::unsupported("REPLACE INTO with a column list",
                              std::string(dialect_name(context.write_kind())));
  insert.is_replace = false;
  insert.conflict_action = "REPLACE";
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_mysql_replace_for_duckdb){
    .name = "rewrite_mysql_replace_for_duckdb",
    .stage = Stage::WriteSide,
    .after = {"rewrite_mysql_upserts_as_insert_or",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::MySQL},
    .write = DialectSet{D::DuckDB},
    .node = node_row,
    .kinds = {Kind::Insert},
};

}  // namespace tarnwick
