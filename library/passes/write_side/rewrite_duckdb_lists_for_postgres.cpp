// Writing DuckDB's list aggregates for PostgreSQL: LIST(x) is ARRAY_AGG(x)
// (both keep NULLs, and one NULL under DISTINCT), and a sorted list of a
// group, LIST_SORT(LIST(x)), is the aggregate in its own order: ARRAY_AGG(x
// ORDER BY x NULLS LAST), as LIST_SORT puts NULLs last; the length of such
// a list is its CARDINALITY. A sort of any other list stays as read and is
// reported.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/more_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

bool is_list_aggregate(const ast::AggregateFunction& f) {
  return word_equal(f.name, "LIST") || word_equal(f.name, "ARRAY_AGG");
}

// The list a sort with no options of its own sorts (ascending, NULLs last),
// or none.
Expression* sorted_list(Expression& node) {
  if (auto* f = node.get_if<Kind::Function>()) {
    // The normalization names DuckDB's LIST_SORT SORT_ARRAY for PostgreSQL.
    const bool sort = word_equal(f->name, "LIST_SORT") || word_equal(f->name, "SORT_ARRAY");
    if (sort && f->args.size() == 1) return &f->args[0];
  } else if (auto* s = node.get_if<Kind::SortArray>()) {
    if (!s->asc && !s->nulls_first) return &s->this_;
  } else if (auto* a = node.get_if<Kind::ArraySort>()) {
    if (!a->comparator && !a->desc && !a->nulls_first.value_or(false)) return &a->this_;
  }
  return nullptr;
}

Result<Expression> duckdb_lists(Expression node, const StatementContext&) {
  if (auto* agg = node.get_if<Kind::AggregateFunction>()) {
    if (word_equal(agg->name, "LIST")) agg->name = "ARRAY_AGG";
    return node;
  }
  // The length of a list of a group is the count of its elements.
  if (auto* length = node.get_if<Kind::Length>()) {
    auto* agg = length->this_.get_if<Kind::AggregateFunction>();
    if (!agg || !is_list_aggregate(*agg)) return node;
    ast::UnaryFunc count;
    count.this_ = std::move(length->this_);
    return Expression::make<Kind::Cardinality>(std::move(count));
  }
  Expression* list = sorted_list(node);
  auto* agg = list ? list->get_if<Kind::AggregateFunction>() : nullptr;
  if (!agg || !is_list_aggregate(*agg) || agg->args.size() != 1 || !agg->order_by.empty() || agg->limit)
    return node;
  ast::Ordered by;
  by.this_ = agg->args[0];
  by.nulls_first = false;
  agg->order_by.push_back(std::move(by));
  agg->name = "ARRAY_AGG";
  return std::move(*list);
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_lists_for_postgres){
    .name = "rewrite_duckdb_lists_for_postgres",
    .stage = Stage::WriteSide,
    .after = {"rewrite_row_comparisons_for_tsql",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = duckdb_lists,
    .kinds = {Kind::AggregateFunction, Kind::Function, Kind::SortArray, Kind::ArraySort, Kind::Length},
};

}  // namespace tarnwick
