// Snowflake's UNIFORM, NORMAL, ZIPF and RANDSTR calls, for DuckDB: a seeded
// RANDOM(seed) argument stays a RANDOM call with that seed.
#include "transforms/pass_row.h"
#include "transforms/snowflake_source/snowflake_source.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  return keep_seeded_random_in_generators(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_snowflake_random_distributions){
    .name = "rewrite_snowflake_random_distributions",
    .stage = Stage::SourceSide,
    .after = {"rewrite_snowflake_repeat_space", "both can change a Function, from snowflake to duckdb"},
    .action = Action::Node,
    .read = DialectSet{D::Snowflake},
    .write = DialectSet{D::DuckDB},
    .node = node_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
