// CUBE, ROLLUP and GROUPING SETS for SQLite, which has no grouping sets, and
// for MySQL where its WITH ROLLUP cannot say the query (a construct the
// WITH ROLLUP rewrite left, or a GROUPING call, which MariaDB lacks): a
// UNION ALL of one GROUP BY per grouping set
// (transforms/grouping/grouping_union.h). What the union cannot carry is
// left for the target check to report.
#include "transforms/grouping/grouping_union.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext& context) {
  return grouping_sets_as_union(std::move(node), context.write_kind());
}

}  // namespace

TW_PASS_ROW(rewrite_grouping_sets_as_unions){
    .name = "rewrite_grouping_sets_as_unions",
    .stage = Stage::FinalWriteSide,
    .after = {"rewrite_ungrouped_percentile_select", "both can change a Select, from any dialect to mysql"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite, DialectType::MySQL},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
