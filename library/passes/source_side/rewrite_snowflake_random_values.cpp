// Snowflake's 64-bit RANDOM() for DuckDB (after the distributions): the
// `Rand` and `Random` nodes become a BIGINT emulation, except as the
// generator argument of UNIFORM, NORMAL and ZIPF.
#include "transforms/pass_row.h"
#include "transforms/snowflake_source/snowflake_source.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  return emulate_snowflake_random(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_snowflake_random_values){
    .name = "rewrite_snowflake_random_values",
    .stage = Stage::SourceSide,
    .after = {"rewrite_snowflake_random_distributions",
              "both can change a Function, from snowflake to duckdb"},
    .action = Action::Node,
    .read = DialectSet{D::Snowflake},
    .write = DialectSet{D::DuckDB},
    .node = node_row,
    .kinds = {Kind::Function, Kind::Rand, Kind::Random},
};

}  // namespace tarnwick
