// The value at the row of an extreme written for MariaDB, which has no call
// of it: ARG_MIN_NULLS_LAST / ARG_MAX_NULLS_LAST (the normalization writes
// DuckDB's arg_min and its kin so) as the FIRST_VALUE of a window over the
// whole frame ordered by the key (transforms/window_aggregates); its
// ordered string aggregates stay, as MariaDB reads them. Other shapes are
// left as read, and reported after.
#include "expressions/expression.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/window_aggregates/ordered_windows.h"

namespace tarnwick {

namespace {

Result<Expression> rewrite(Expression node, const StatementContext&) {
  return ordered_aggregates_as_windows(std::move(node), false);
}

}  // namespace

TW_PASS_ROW(rewrite_extreme_rows_for_mysql){
    .name = "rewrite_extreme_rows_for_mysql",
    .stage = Stage::WriteSide,
    .after = {"widen_recursive_cte_anchor_strings",
              "both can change a Select, from any dialect but mysql to mysql"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .relation = Relation::Different,
    .node = rewrite,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
