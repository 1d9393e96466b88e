// UNNEST sources of SELECTs of BigQuery origin over arrays of STRUCTs, for
// DuckDB: unnested two levels deep, so that the fields become columns.
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  return unnest_struct_arrays_in_from(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_bigquery_unnest_for_duckdb){
    .name = "rewrite_bigquery_unnest_for_duckdb",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::BigQuery},
    .write = DialectSet{D::DuckDB},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
