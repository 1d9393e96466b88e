// Writing Snowflake: GENERATE_DATE_ARRAY as a CROSS JOIN source, a FROM item
// or under ARRAY_SIZE becomes a FLATTEN over ARRAY_GENERATE_RANGE with the
// dates computed by DATEADD.
#include "transforms/pass_row.h"
#include "transforms/snowflake_date_array/generate_date_array.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  return rewrite_generate_date_array_for_snowflake(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_generate_date_array_for_snowflake){
    .name = "rewrite_generate_date_array_for_snowflake",
    .stage = Stage::WriteSide,
    .after = {"distinct_on_rewrite", "both can change a Select, from any dialect to snowflake"},
    .action = Action::Node,
    .write = DialectSet{D::Snowflake},
    .node = node_row,
    .kinds = {Kind::Select, Kind::ArraySize},
};

}  // namespace tarnwick
