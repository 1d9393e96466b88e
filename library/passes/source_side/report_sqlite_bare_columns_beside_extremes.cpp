// SQLite reads a bare column beside exactly one MIN or MAX of a query over
// the whole table (no GROUP BY) as the column of the row that holds the
// extreme: SELECT city, MAX(score) FROM people gives the city of the best
// score. The other engines refuse the column, or give one of any row;
// the query is reported for them.
#include <cstddef>
#include <string>
#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/aggregate_kinds.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

struct ItemFacts {
  std::size_t extremes = 0;  // MIN and MAX calls
  bool bare_column = false;  // a column outside every aggregate
};

void look_at(const Expression& item, ItemFacts& facts) {
  walk_tree(item, [&](const Expression& e) {
    if (is_query_or_subquery(e)) return WalkStep::SkipChildren;
    if (e.is(K::Max) || e.is(K::Min)) {
      ++facts.extremes;
      return WalkStep::SkipChildren;
    }
    if (is_aggregate_kind(e) || e.is(K::WindowFunction)) return WalkStep::SkipChildren;
    if (const auto* column = e.get_if<K::Column>(); column && column->name.name != "*")
      facts.bare_column = true;
    return WalkStep::Continue;
  });
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const auto& select = node.get<K::Select>();
  if (select.group_by || select.expressions.size() < 2) return untouched(std::move(node));
  ItemFacts facts;
  for (const Expression& item : select.expressions) look_at(item, facts);
  if (facts.extremes != 1 || !facts.bare_column) return untouched(std::move(node));
  return refuse("a bare column beside MIN or MAX (the column of the row of the extreme)",
                std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_sqlite_bare_columns_beside_extremes){
    .name = "report_sqlite_bare_columns_beside_extremes",
    .stage = Stage::SourceSide,
    .before = {{"inline_select_alias_references", "the select list is looked at as read"},
               {"mark_self_naming_ctes_recursive", "the select list is looked at as read"}},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::Select},
};

}  // namespace tarnwick
