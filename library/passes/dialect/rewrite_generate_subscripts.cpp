// POSEXPLODE in the select list and the FROM list as DuckDB's pair of a
// zero-based GENERATE_SUBSCRIPTS position and an UNNEST value.
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  if (!holds_posexplode_items(statement)) return untouched(std::move(statement));
  return posexplode_to_generate_subscripts(std::move(statement));
}

}  // namespace

TW_PASS_ROW(rewrite_generate_subscripts){
    .name = "rewrite_generate_subscripts",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::DuckDB},
    .statement = statement_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
