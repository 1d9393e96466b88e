// Ordered aggregates written for SQLite before 3.44, which reads no ORDER BY
// inside an aggregate call and has no call of the value at the row of an
// extreme: the ordered string aggregates and ARG_MIN_NULLS_LAST /
// ARG_MAX_NULLS_LAST (the normalization writes DuckDB's arg_min and its kin
// so) as windows over the whole frame (transforms/window_aggregates). Other
// shapes are left as read, and reported after.
#include "expressions/expression.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/window_aggregates/ordered_windows.h"

namespace tarnwick {

namespace {

Result<Expression> rewrite(Expression node, const StatementContext&) {
  return ordered_aggregates_as_windows(std::move(node), true);
}

}  // namespace

TW_PASS_ROW(rewrite_ordered_group_concat_for_sqlite){
    .name = "rewrite_ordered_group_concat_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"rewrite_series_projections_over_rows",
              "both can change a Select, from postgresql, materialize, risingwave or cockroachdb to sqlite"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = rewrite,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
