// The value at the row of an extreme for MariaDB and SQLite, which have no
// call of it: the normalization writes DuckDB's arg_min and its kin as
// ARG_MIN_NULLS_LAST / ARG_MAX_NULLS_LAST, which the window rewrites before
// (rewrite_extreme_rows_for_mysql, rewrite_ordered_group_concat_for_sqlite)
// take in the queries of their shapes. One left here is in a query of
// another shape (a window of the call, other aggregates beside it, HAVING,
// ...) and is reported by what it is.
#include <string>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const auto& agg = node.get<K::AggregateFunction>();
  const bool least = word_equal(agg.name, "ARG_MIN_NULLS_LAST");
  if (!least && !word_equal(agg.name, "ARG_MAX_NULLS_LAST")) return node;
  return refuse(
      std::string(least ? "ARG_MIN" : "ARG_MAX") + " (the value at the row of an extreme) in this query",
      std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_extreme_rows_without_window_form){
    .name = "report_extreme_rows_without_window_form",
    .stage = Stage::FinalWriteSide,
    .after = {"rewrite_null_skipping_aggregate_filters",
              "both can change an AggregateFunction, from any dialect to mysql"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::SQLite},
    .node = node_row,
    .kinds = {K::AggregateFunction},
    .keeps_shape = true,
};

}  // namespace tarnwick
