// REPEAT calls whose first argument is a string literal of one space and whose
// count is not a cast: the count is cast to BIGINT for DuckDB.
#include "transforms/pass_row.h"
#include "transforms/snowflake_source/snowflake_source.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  return cast_repeat_count_for_duckdb(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_snowflake_repeat_space){
    .name = "rewrite_snowflake_repeat_space",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{D::Snowflake},
    .write = DialectSet{D::DuckDB},
    .node = node_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
