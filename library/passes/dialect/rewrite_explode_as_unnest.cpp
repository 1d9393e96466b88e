// EXPLODE and POSEXPLODE projections as UNNEST joins over a position series,
// in the position counting of the pipeline's dialect
// (transforms/unnest/unnest_rewrites.h).
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  return explode_projection_to_unnest(std::move(statement), c.pipeline);
}

}  // namespace

TW_PASS_ROW(rewrite_explode_as_unnest){
    .name = "rewrite_explode_as_unnest",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::BigQuery, D::Trino, D::Presto, D::Athena},
    .statement = statement_row,
    .kinds = {Kind::Explode, Kind::ExplodeOuter, Kind::Function},
};

}  // namespace tarnwick
