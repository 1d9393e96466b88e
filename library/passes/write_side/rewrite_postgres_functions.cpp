// PostgreSQL-family calls named after a type (int4(x), float8(x), text(x))
// written as casts for the other dialects (transforms/postgres/function_casts.h).
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/function_casts.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext& c) {
  return function_cast_callback(c.write_kind(), std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_functions){
    .name = "rewrite_postgres_functions",
    .stage = Stage::WriteSide,
    .after = {"rewrite_date_bucket_for_tsql",
              "both can change a Function, from postgresql or cockroachdb to tsql or fabric"},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet::all().without(kPostgresFamily),
    .node = node_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
