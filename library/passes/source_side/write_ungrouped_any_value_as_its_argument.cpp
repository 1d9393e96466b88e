// Where the source's ANY_VALUE is no aggregate (MySQL's: its value is its
// argument's, and it only tells the server that a query that groups may
// take any value of the group), a query that neither groups nor aggregates
// gives every row with it: SELECT ANY_VALUE(x) FROM t is SELECT x FROM t.
// The other engines' ANY_VALUE is an aggregate, which makes that query one
// row. So each ANY_VALUE of such a query's own clauses becomes its argument;
// in a query that groups or aggregates it is the aggregate of the group, as
// elsewhere, and only the ANY_VALUE of WHERE and of a join's ON (read row by
// row, where no aggregate may stand) becomes its argument. A window's
// ANY_VALUE and those of nested queries are left to the queries they are in.
// Whether a query groups is a fact of the whole query, not of the call: this
// is a pass.
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "dialects/query_readings.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/window_functions.h"
#include "expressions/walk.h"
#include "stack.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/aggregate_kinds.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// Whether the query groups or aggregates: a GROUP BY, or an aggregate other
// than ANY_VALUE outside its windows and nested queries.
bool groups(const Expression& query) {
  if (query.get<K::Select>().group_by) return true;
  bool found = false;
  walk_tree(query, [&](const Expression& e) {
    if (&e != &query && is_query_or_subquery(e)) return WalkStep::SkipChildren;
    if (e.is(K::WindowFunction)) return WalkStep::SkipChildren;
    if (is_aggregate_kind(e) && !e.is(K::AnyValue)) {
      found = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  return found;
}

// Each ANY_VALUE of `e` outside its windows and nested queries becomes its
// argument.
bool unwrap_any_values(Expression& e) {
  if (is_query_or_subquery(e) || e.is(K::WindowFunction)) return false;
  bool changed = false;
  while (auto* any = e.get_if<K::AnyValue>()) {
    Expression argument = std::move(any->this_);
    e = std::move(argument);
    changed = true;
    if (is_query_or_subquery(e) || e.is(K::WindowFunction)) return true;
  }
  std::vector<Expression*> children;
  collect_children_mut(e, children);
  for (Expression* child : children) {
    if (stack::grow_stack([&] { return unwrap_any_values(*child); })) changed = true;
  }
  return changed;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  bool changed = false;
  if (!groups(node)) {
    std::vector<Expression*> children;
    collect_children_mut(node, children);
    for (Expression* child : children) {
      if (unwrap_any_values(*child)) changed = true;
    }
  } else {
    auto& select = node.get<K::Select>();
    if (select.where_clause && unwrap_any_values(select.where_clause->this_)) changed = true;
    for (ast::Join& join : select.joins) {
      if (join.on && unwrap_any_values(*join.on)) changed = true;
    }
  }
  if (!changed) return untouched(std::move(node));
  return node;
}

// A source whose ANY_VALUE is its argument outside grouped queries. The
// argument says the same to a target that reads ANY_VALUE so too, and runs
// where the target's server has no ANY_VALUE (MariaDB's).
bool reads_argument(DialectType read, DialectType) {
  return query_readings(read).any_value_outside_groups_is_its_argument;
}

}  // namespace

TW_PASS_ROW(write_ungrouped_any_value_as_its_argument){
    .name = "write_ungrouped_any_value_as_its_argument",
    .stage = Stage::SourceSide,
    .after = {{"report_sqlite_bare_columns_beside_extremes", "the reports look at the query as read"},
              {"report_sqlite_bare_columns_in_having", "the reports look at the query as read"}},
    .before = {{"name_duckdb_table_function_columns", "whether the query groups is looked at as read"},
               {"mark_self_naming_ctes_recursive", "whether the query groups is looked at as read"},
               {"inline_clickhouse_with_expressions", "whether the query groups is looked at as read"}},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = reads_argument,
    .node = node_row,
    .kinds = {K::Select},
    .needs = {K::AnyValue},
};

}  // namespace tarnwick
