// One level of doubled parentheses around an inline VALUES table of the FROM
// list, which the Spark family does not read.
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return unwrap_values_parentheses(std::move(statement));
}

}  // namespace

TW_PASS_ROW(unwrap_values_parentheses){
    .name = "unwrap_values_parentheses",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::Spark, D::Databricks},
    .statement = statement_row,
    .kinds = {Kind::Values},
};

}  // namespace tarnwick
