// Writing T-SQL or Fabric from another dialect: predicates standing as values
// become CASE expressions cast to BOOLEAN, boolean literals there casts, and
// values standing as conditions become predicates, in every query of the
// statement.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/rewrite_tsql_queries/boolean_positions.h"

namespace tarnwick {

namespace {

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return rewrite_booleans_in_query(std::move(statement));
}

}  // namespace

TW_PASS_ROW(rewrite_tsql_queries){
    .name = "rewrite_tsql_queries",
    .stage = Stage::WriteSide,
    .step = 190,
    .action = Action::Statement,
    .read = DialectSet::all().without(kTsqlFamily),
    .write = kTsqlFamily,
    .statement = statement_row,
};

}  // namespace tarnwick
