// A FROM item that unnests a generated series, as a derived table over
// PostgreSQL's GENERATE_SERIES table function under the alias
// "_unnested_generate_series".
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  return unnest_generate_series_in_from(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_generate_series_unnest){
    .name = "rewrite_generate_series_unnest",
    .stage = Stage::DialectPasses,
    .step = 40,
    .action = Action::Node,
    .dialects = DialectSet{D::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
