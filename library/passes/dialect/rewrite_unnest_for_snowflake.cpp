// LATERAL FLATTEN in the projections of a SELECT as position-aligned FLATTEN
// joins over ARRAY_GENERATE_RANGE bounded by ARRAY_SIZE
// (transforms/snowflake_flatten/flatten_alignment.h).
#include "transforms/pass_row.h"
#include "transforms/snowflake_flatten/flatten_alignment.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  return align_flatten_projections_root(std::move(statement), c.pipeline);
}

}  // namespace

TW_PASS_ROW(rewrite_unnest_for_snowflake){
    .name = "rewrite_unnest_for_snowflake",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::Snowflake},
    .statement = statement_row,
    .kinds = {Kind::Lateral},
};

}  // namespace tarnwick
