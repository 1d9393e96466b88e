// PostgreSQL's format() with a literal format string written as CONCAT for
// T-SQL and Fabric; other uses are refused (transforms/postgres/format_concat.h).
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/format_concat.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext& c) {
  return format_to_concat_callback(c.write_kind(), std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_functions_for_tsql){
    .name = "rewrite_postgres_functions_for_tsql",
    .stage = Stage::WriteSide,
    .after = {"drop_sqlite_index_hints", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
    .node = node_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
