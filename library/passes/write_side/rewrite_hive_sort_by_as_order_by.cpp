// Writing a target without Hive's distribution clauses: SORT BY x and
// CLUSTER BY x (each reducer's rows sorted) become ORDER BY x, one order all
// rows share, which Hive's output also has when one reducer writes it; a
// DISTRIBUTE BY (which reducer gets a row) is dropped. The rows stay the
// same, NULLs placed where the source puts them. A query that has an ORDER BY as well is left for the
// target-support check to report.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/operators_internal.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> as_order_by(Expression node, const StatementContext& c) {
  auto& select = node.get<Kind::Select>();
  if (select.order_by || !(select.sort_by || select.cluster_by || select.distribute_by)) return node;
  if (select.sort_by && select.cluster_by) return node;
  if (select.sort_by || select.cluster_by) {
    ast::OrderBy order;
    order.expressions =
        select.sort_by ? std::move(select.sort_by->expressions) : std::move(select.cluster_by->expressions);
    // The keys keep the source's place for NULLs where the target's differs.
    for (ast::Ordered& key : order.expressions) {
      const bool source_first = default_nulls_first(c.read_kind(), key.desc);
      if (!key.nulls_first && source_first != default_nulls_first(c.write_kind(), key.desc)) {
        key.nulls_first = source_first;
      }
    }
    select.order_by = std::move(order);
  }
  select.sort_by.reset();
  select.cluster_by.reset();
  select.distribute_by.reset();
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_hive_sort_by_as_order_by){
    .name = "rewrite_hive_sort_by_as_order_by",
    .stage = Stage::WriteSide,
    .after = {"rewrite_number_series_sources",
              "both can change a Select, from hive, spark or databricks to mysql or sqlite"},
    .action = Action::Node,
    .read = kHiveFamily,
    .write = DialectSet{DialectType::PostgreSQL, DialectType::MySQL, DialectType::SQLite, DialectType::DuckDB,
                        DialectType::Trino, DialectType::Presto, DialectType::Athena, DialectType::Dune},
    .node = as_order_by,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
