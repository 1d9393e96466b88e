// PERCENTILE_CONT / PERCENTILE_DISC ... WITHIN GROUP of a query without
// GROUP BY for MariaDB, which has them only with OVER: the percentiles are
// computed over all rows in a derived table, one row kept by MIN
// (transforms/percentile/ungrouped_percentile.h); percentiles beside other
// projections are one such query each, as scalar subqueries
// (transforms/percentile/percentile_projections.h); any other select list
// that projects a percentile is reported.
#include "transforms/pass_row.h"
#include "transforms/percentile/percentile_projections.h"
#include "transforms/percentile/ungrouped_percentile.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext& context) {
  const std::string_view target = dialect_name(context.write_kind());
  TW_TRY(
      std::optional<Expression> split,
      split_percentile_projections(node, target, rewrite_ungrouped_percentile_select, Split::BesideOthers));
  if (split) return std::move(*split);
  return rewrite_ungrouped_percentile_select(std::move(node), target);
}

}  // namespace

TW_PASS_ROW(rewrite_ungrouped_percentile_select){
    .name = "rewrite_ungrouped_percentile_select",
    .stage = Stage::FinalWriteSide,
    .after =
        {"rewrite_null_skipping_aggregate_filters",
         "a percentile with a FILTER is one to this row once that row has moved the FILTER into its sort "
         "key; before it, the percentile is left an ordered aggregate MySQL lacks"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
