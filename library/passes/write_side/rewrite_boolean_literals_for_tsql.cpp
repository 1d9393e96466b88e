// Boolean values cast to text, and booleq / boolne, for targets without a
// boolean type (transforms/tsql/casts_literals.h).
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/tsql/casts_literals.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  return boolean_text_callback(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_boolean_literals_for_tsql){
    .name = "rewrite_boolean_literals_for_tsql",
    .stage = Stage::WriteSide,
    .after = {"rewrite_postgres_functions",
              "both can change a Function, from postgresql or cockroachdb to tsql or fabric"},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
    .node = node_row,
    .kinds = {Kind::Cast, Kind::Function},
};

}  // namespace tarnwick
