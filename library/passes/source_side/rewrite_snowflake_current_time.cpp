// Reading Snowflake for another dialect: CURRENT_TIME calls become LOCALTIME,
// keeping the precision where the write dialect's LOCALTIME takes one.
#include "transforms/pass_row.h"
#include "transforms/snowflake_source/snowflake_source.h"
#include "transforms/statement_context.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> node_row(Expression node, const StatementContext& context) {
  return rewrite_current_time_from_snowflake(std::move(node),
                                             context.write.settings->localtime_takes_precision);
}

}  // namespace

TW_PASS_ROW(rewrite_snowflake_current_time){
    .name = "rewrite_snowflake_current_time",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{D::Snowflake},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::Function, Kind::Localtime},
};

}  // namespace tarnwick
