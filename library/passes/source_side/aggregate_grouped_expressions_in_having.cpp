// MariaDB resolves a column in HAVING against the select list, the GROUP BY
// columns and aggregates only: an expression of other columns that is
// itself a GROUP BY key (GROUP BY ABS(x) HAVING ABS(x) > 1) finds no column
// x there, where the other engines read the key's value. Within a group
// the key has one value, so MIN of it is that value: each part of HAVING
// whose text is a key's (a place of the select list standing for its item),
// and which reads a column of the query, becomes MIN(key). Aggregates,
// windows and subqueries are left as they are; a bare column key is
// already found by MariaDB. Under ROLLUP, CUBE or grouping sets a key is
// NULL in the rows that roll it up, which MIN would not give: kept.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "expressions/sql_text.h"
#include "expressions/walk.h"
#include "normalization/helpers.h"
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

// The texts of the grouping keys that are no bare column: each GROUP BY
// key, a place of the select list standing for the item there (without its
// alias).
std::vector<std::string> grouped_expression_texts(const ast::Select& select) {
  std::vector<std::string> out;
  // Rows of a ROLLUP, CUBE or grouping set hold NULL for a key they
  // roll up, where MIN of it is the least of the keys: left as written.
  if (!select.group_by || select.group_by->totals) return out;
  for (const Expression& key : select.group_by->expressions) {
    if (key.is(K::Rollup) || key.is(K::Cube) || key.is(K::GroupingSets)) return out;
  }
  for (const Expression& key : select.group_by->expressions) {
    const Expression* grouped = &key;
    if (const auto place = numeric_literal_class(key); place.cls == 1) {
      if (auto text = default_sql_text(key); text && text->size() < 10) {
        const std::size_t at = static_cast<std::size_t>(std::stoul(*text));
        if (at >= 1 && at <= select.expressions.size()) {
          grouped = &select.expressions[at - 1];
          if (const auto* a = grouped->get_if<K::Alias>()) grouped = &a->this_;
        }
      }
    }
    if (grouped->is(K::Column)) continue;
    if (auto text = default_sql_text(*grouped)) out.push_back(std::move(*text));
  }
  return out;
}

// Whether the expression reads a column outside its subqueries.
bool reads_column(const Expression& e) {
  bool found = false;
  walk_tree(e, [&](const Expression& x) {
    if (is_query_or_subquery(x)) return WalkStep::SkipChildren;
    if (x.is(K::Column)) {
      found = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  return found;
}

bool wrap_keys(Expression& e, const std::vector<std::string>& keys) {
  if (is_query_or_subquery(e) || is_aggregate_kind(e) || e.is(K::WindowFunction) || e.is(K::Column))
    return false;
  if (auto text = default_sql_text(e)) {
    for (const std::string& key : keys) {
      if (*text != key || !reads_column(e)) continue;
      ast::AggFunc min;
      min.this_ = std::move(e);
      e = Expression::make<K::Min>(std::move(min));
      return true;
    }
  }
  std::vector<Expression*> children;
  collect_children_mut(e, children);
  bool changed = false;
  for (Expression* child : children) {
    if (stack::grow_stack([&] { return wrap_keys(*child, keys); })) changed = true;
  }
  return changed;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& select = node.get<K::Select>();
  if (!select.having) return untouched(std::move(node));
  const std::vector<std::string> keys = grouped_expression_texts(select);
  if (keys.empty()) return untouched(std::move(node));
  if (!wrap_keys(select.having->this_, keys)) return untouched(std::move(node));
  return node;
}

}  // namespace

TW_PASS_ROW(aggregate_grouped_expressions_in_having){
    .name = "aggregate_grouped_expressions_in_having",
    .stage = Stage::SourceSide,
    .after = {{"report_sqlite_bare_columns_in_having", "the HAVING clause is looked at as read there"},
              {"inline_select_alias_references", "an alias read in HAVING is its grouped expression"},
              {"inline_clickhouse_with_expressions", "a name of a WITH expression is that expression"},
              {"qualify_clickhouse_join_names", "keys and HAVING are compared as qualified"}},
    .before = {"rewrite_limit_by_as_row_number", "the grouped query is looked at before it is wrapped"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::Select},
};

}  // namespace tarnwick
