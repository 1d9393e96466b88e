// PostgreSQL's and BigQuery's STRING_AGG join texts (or bytes) only, so a
// STRING_AGG there ordered by its value itself is ordered as texts. Hive
// joins a sorted COLLECT_LIST of texts, which it sorts upward as texts: the
// value and its key are held as casts to a text, which shows Hive's
// transform that the sort of the texts is the source's order. Other orders
// stay as read (and are reported there).
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Expression as_text(Expression e) {
  ast::Cast cast;
  cast.this_ = std::move(e);
  cast.to = ast::DataType{ast::DataType::Text{}};
  return make_cast_node(std::move(cast));
}

Result<Expression> text_values(Expression node, const StatementContext&) {
  auto& agg = node.get<Kind::StringAgg>();
  if (!agg.order_by || agg.order_by->size() != 1) return node;
  ast::Ordered& key = agg.order_by->front();
  if (key.desc || !same_tree(key.this_, agg.this_)) return node;
  agg.this_ = as_text(std::move(agg.this_));
  key.this_ = as_text(std::move(key.this_));
  return node;
}

}  // namespace

TW_PASS_ROW(read_text_string_aggregates_for_hive){
    .name = "read_text_string_aggregates_for_hive",
    .stage = Stage::SourceSide,
    .after =
        {"read_string_aggregate_default_separators",
         "the casts leave the separator alone; either order gives one tree, the row only holds them apart"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::CockroachDB, DialectType::Materialize,
                       DialectType::RisingWave, DialectType::BigQuery},
    .write = DialectSet{DialectType::Hive},
    .node = text_values,
    .kinds = {Kind::StringAgg},
};

}  // namespace tarnwick
