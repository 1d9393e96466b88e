// UNNEST sources of SELECTs as EXPLODE, POSEXPLODE and INLINE(ARRAYS_ZIP)
// generators: the first FROM item in place, the others as LATERAL VIEWs
// (transforms/unnest/unnest_rewrites.h).
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext& c) {
  return unnest_to_explode_and_lateral_views(std::move(node), c.write_kind());
}

}  // namespace

TW_PASS_ROW(rewrite_unnest_for_hive_family){
    .name = "rewrite_unnest_for_hive_family",
    .stage = Stage::WriteSide,
    .after = {"rewrite_snowflake_flatten_as_unnest", "it writes the UNNEST sources that row makes"},
    .action = Action::Node,
    .write = kHiveFamily,
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
