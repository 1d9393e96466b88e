// Date series unnested in FROM as derived tables over generated recursive
// CTEs ("_generated_dates", "date_value") for targets without a series
// function (transforms/date_series/date_arrays.h).
#include "transforms/date_series/date_arrays.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  bool lifted = true;
  TW_TRY(Expression out, lift_generated_date_arrays(std::move(statement), c.pipeline, &lifted));
  if (!lifted) return untouched(std::move(out));
  return out;
}

}  // namespace

TW_PASS_ROW(rewrite_generate_date_array_sources){
    .name = "rewrite_generate_date_array_sources",
    .stage = Stage::DialectPasses,
    .after = {"rewrite_boolean_predicates", "both can change an Unnest in the pipeline of tsql"},
    .action = Action::Statement,
    .dialects = DialectSet{D::MySQL, D::Redshift, D::TSQL, D::StarRocks},
    .statement = statement_row,
    .kinds = {Kind::Unnest},
};

}  // namespace tarnwick
