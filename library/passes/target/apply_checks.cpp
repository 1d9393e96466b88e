/*
 * Answers two questions about a parsed tree without changing it: whether an aggregate in a query
 * under CROSS APPLY or OUTER APPLY mixes an outer column with a different one, and whether the
 * sources of a statement hold a LATERAL. For the first, the SELECTs under the applied operand are
 * visited in turn; the names of a SELECT's sources are gathered, then the aggregates of its
 * clauses are held against them. That set of names is in lower case, so a lookup must lower its
 * key too. For the second, a few functions call each other down the source structure, and each
 * cycle passes through contains_lateral.
 */
#include "passes/target/apply_checks.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "stack.h"
#include "text.h"
#include "tree/aggregate_kinds.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

void add_name(const std::string& name, SourceNameSet& names) {
  if (!name.empty()) names.insert(ascii_lower(name));
}

void add_name(const std::optional<ast::Identifier>& id, SourceNameSet& names) {
  if (id) add_name(id->name, names);
}

// A column of an aggregate is outer when its qualifier names no source of
// the query, or, unqualified, when the query has no sources at all.
bool is_outer(const ast::Column& column, const SourceNameSet& names) {
  // With the names {t}, T.x is the query's own and o.x is outer. An unqualified x counts as the
  // query's own as soon as the set holds one name, since nothing here knows the columns of a
  // source.
  if (column.table) return names.count(ascii_lower(column.table->name)) == 0;
  return names.empty();
}

// Compares spelling only, ignoring case: t.x and T.X are the same, while x and t.x differ even
// where they would resolve to one column.
bool same_column(const ast::Column& a, const ast::Column& b) {
  if (!word_equal(a.name.name, b.name.name)) return false;
  if (a.table.has_value() != b.table.has_value()) return false;
  return !a.table || word_equal(a.table->name, b.table->name);
}

bool aggregate_mixes(const Expression& aggregate, const SourceNameSet& names) {
  std::vector<const Expression*> columns;
  collect_query_local_columns(aggregate, columns);
  const ast::Column* outer = nullptr;
  for (const Expression* c : columns) {
    const auto& column = c->get<Kind::Column>();
    if (is_outer(column, names)) {
      outer = &column;
      break;
    }
  }
  if (!outer) return false;
  return std::any_of(columns.begin(), columns.end(),
                     [&](const Expression* c) { return !same_column(c->get<Kind::Column>(), *outer); });
}

// The names of FROM and of the joins must be complete before a clause is tested: with a source
// still missing, its qualified columns would pass for outer ones.
bool select_mixes_outer_reference(const ast::Select& select) {
  SourceNameSet names;
  if (select.from) {
    for (const auto& item : select.from->expressions) collect_source_names(item, names);
  }
  for (const auto& join : select.joins) collect_source_names(join.this_, names);

  // Borrowed pointers into the SELECT, used only within this call.
  std::vector<const Expression*> tested;
  for (const auto& e : select.expressions) tested.push_back(&e);
  if (select.prewhere) tested.push_back(&*select.prewhere);
  if (select.where_clause) tested.push_back(&select.where_clause->this_);
  if (select.group_by) {
    for (const auto& e : select.group_by->expressions) tested.push_back(&e);
  }
  if (select.having) tested.push_back(&select.having->this_);
  if (select.qualify) tested.push_back(&select.qualify->this_);
  if (select.order_by) {
    for (const auto& item : select.order_by->expressions) tested.push_back(&item.this_);
  }
  return std::any_of(tested.begin(), tested.end(),
                     [&](const Expression* e) { return aggregate_mixes_outer_reference(*e, names); });
}

// Declared ahead because any_join_lateral needs it, while its own body leads back there through
// contains_lateral.
bool join_is_lateral(const ast::Join& join);

bool any_join_lateral(const std::vector<ast::Join>& joins) {
  return std::any_of(joins.begin(), joins.end(), join_is_lateral);
}

// Descends only through the places where sources stand. A SELECT's projections and WHERE are not
// looked at, and a kind not listed gives false without a look at its children.
bool lateral_node(const Expression& node) {
  switch (node.kind()) {
    case Kind::Subquery: {
      const auto& sub = node.get<Kind::Subquery>();
      return sub.lateral || contains_lateral(sub.this_);
    }
    case Kind::Select: {
      const auto& select = node.get<Kind::Select>();
      if (!select.lateral_views.empty() || any_join_lateral(select.joins)) return true;
      if (!select.from) return false;
      const auto& items = select.from->expressions;
      return std::any_of(items.begin(), items.end(), [](const Expression& e) { return contains_lateral(e); });
    }
    case Kind::Update: {
      const auto& update = node.get<Kind::Update>();
      return any_join_lateral(update.table_joins) || any_join_lateral(update.from_joins);
    }
    case Kind::Join:
      return join_is_lateral(node.get<Kind::Join>());
    case Kind::JoinedTable: {
      const auto& joined = node.get<Kind::JoinedTable>();
      return !joined.lateral_views.empty() || contains_lateral(joined.left) || any_join_lateral(joined.joins);
    }
    case Kind::LateralView:
    case Kind::Lateral:
      return true;
    default:
      return false;
  }
}

bool join_is_lateral(const ast::Join& join) {
  if (join.kind == ast::JoinKind::Lateral || join.kind == ast::JoinKind::LeftLateral) return true;
  if (contains_lateral(join.this_)) return true;
  if (join.on && contains_lateral(*join.on)) return true;
  if (join.match_condition && contains_lateral(*join.match_condition)) return true;
  return std::any_of(join.pivots.begin(), join.pivots.end(),
                     [](const Expression& e) { return contains_lateral(e); });
}

}  // namespace

// The walk also reaches SELECTs nested deeper in the applied operand. Each is judged by its own
// sources alone, so a column of an enclosing SELECT is outer to it as well.
bool apply_join_mixes_outer_reference(const std::vector<ast::Join>& joins) {
  for (const auto& join : joins) {
    if (join.kind != ast::JoinKind::CrossApply && join.kind != ast::JoinKind::OuterApply) continue;
    DfsIter walk(join.this_);
    while (const Expression* e = walk.next()) {
      const auto* select = e->get_if<Kind::Select>();
      if (select && select_mixes_outer_reference(*select)) return true;
    }
  }
  return false;
}

// An aggregate that does not mix is still descended into, but a nested query is not, as its
// columns belong to other sources.
bool aggregate_mixes_outer_reference(const Expression& expression, const SourceNameSet& names) {
  return walk_tree(expression, [&](const Expression& e) {
    if (is_aggregate_kind(e) && aggregate_mixes(e, names)) return WalkStep::Stop;
    return is_query_or_subquery(e) ? WalkStep::SkipChildren : WalkStep::Continue;
  });
}

// Appends to `out` without clearing it. The pointers lead into `expression` and hold only while
// that tree is left unchanged.
void collect_query_local_columns(const Expression& expression, std::vector<const Expression*>& out) {
  walk_tree(expression, [&](const Expression& e) {
    if (e.is(Kind::Column)) {
      out.push_back(&e);
      return WalkStep::SkipChildren;
    }
    return is_query_or_subquery(e) ? WalkStep::SkipChildren : WalkStep::Continue;
  });
}

void collect_source_names(const Expression& item, SourceNameSet& names) {
  // Only `Paren` and pivots without an alias lead further down: a chain, not
  // a tree, except at a joined table, whose parts are pushed.
  std::vector<const Expression*> pending{&item};
  while (!pending.empty()) {
    const Expression* e = pending.back();
    pending.pop_back();
    switch (e->kind()) {
      case Kind::Table: {
        const auto& table = e->get<Kind::Table>();
        // An alias hides the table's own name: after FROM t AS a only "a" is added, so t.x then
        // counts as outer.
        add_name(table.alias ? table.alias->name : table.name.name, names);
        break;
      }
      case Kind::Subquery:
        add_name(e->get<Kind::Subquery>().alias, names);
        break;
      case Kind::Alias:
        add_name(e->get<Kind::Alias>().alias.name, names);
        break;
      case Kind::Pivot: {
        const auto& pivot = e->get<Kind::Pivot>();
        if (pivot.alias) {
          add_name(pivot.alias, names);
        } else {
          pending.push_back(&pivot.this_);
        }
        break;
      }
      case Kind::Unpivot: {
        const auto& unpivot = e->get<Kind::Unpivot>();
        if (unpivot.alias) {
          add_name(unpivot.alias, names);
        } else {
          pending.push_back(&unpivot.this_);
        }
        break;
      }
      case Kind::JoinedTable: {
        const auto& joined = e->get<Kind::JoinedTable>();
        // An alias on the whole join hides the names inside it; without one, the left side and
        // each joined operand give their own.
        if (joined.alias) {
          add_name(joined.alias, names);
        } else {
          for (auto it = joined.joins.rbegin(); it != joined.joins.rend(); ++it)
            pending.push_back(&it->this_);
          pending.push_back(&joined.left);
        }
        break;
      }
      case Kind::Paren:
        pending.push_back(&e->get<Kind::Paren>().this_);
        break;
      default:
        break;
    }
  }
}

bool contains_lateral(const Expression& node) {
  // Nesting in the tree becomes recursion here, so the stack is grown at this one point that every
  // level passes; a direct call to lateral_node would skip that.
  return stack::grow_stack([&node] { return lateral_node(node); });
}

}  // namespace tarnwick
