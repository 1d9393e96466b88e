/*
 * Gathers what one expression reads at its own query level: its column references, and the queries
 * nested directly in it. The column walk keeps an explicit stack and stops at the kinds of
 * kNotEntered, so a nested query's columns never mix with the outer ones. A projection is walked
 * together with its SELECT's named windows, since a window function may read columns only through
 * the window it names. The nested queries come back as pointers into the given tree, which must
 * outlive the result.
 */
#include "lineage/column_refs.h"

#include <algorithm>
#include <unordered_set>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "scope/features.h"
#include "text.h"
#include "tree/iter.h"
#include "tree/kind_set.h"

namespace tarnwick {
namespace {

// Nodes whose columns are not this level's: queries and the sources and
// predicates that hold one, table references and stars.
constexpr KindSet kNotEntered{Kind::Select,   Kind::Union,  Kind::Intersect, Kind::Except,
                              Kind::Subquery, Kind::Values, Kind::Table,     Kind::Star,
                              Kind::Exists,   Kind::Pivot,  Kind::Unpivot};

// Only the bare word counts: a quoted "safe" or a qualified t.safe is an ordinary column.
bool is_safe_receiver(const Expression& receiver) {
  if (const auto* column = receiver.get_if<Kind::Column>())
    return !column->table && !column->name.quoted && word_equal(column->name.name, "safe");
  if (const auto* id = receiver.get_if<Kind::Identifier>())
    return !id->quoted && word_equal(id->name, "safe");
  return false;
}

void push_named_window(const ast::Over& over, const std::vector<ast::NamedWindow>& windows,
                       std::vector<const Expression*>& stack) {
  // A window written out in place has no name, and its own clauses are already among the node's
  // children.
  if (!over.window_name) return;
  for (const auto& window : windows) {
    if (!word_equal(window.name.name, over.window_name->name)) continue;
    for (const Expression& e : window.spec.partition_by) stack.push_back(&e);
    for (const auto& ordered : window.spec.order_by) stack.push_back(&ordered.this_);
  }
}

}  // namespace

std::vector<LineageRef> collect_column_refs(const Expression& expression, std::optional<DialectType> dialect,
                                            const std::vector<ast::NamedWindow>* windows) {
  std::vector<LineageRef> out;
  std::vector<const Expression*> stack{&expression};
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    if (const auto* column = node->get_if<Kind::Column>()) {
      out.push_back({column->table, column->name.name});
      continue;
    }
    if (kNotEntered.has(node->kind())) continue;
    if (const auto* call = node->get_if<Kind::MethodCall>();
        call && analysis_features(dialect).safe_prefix_calls && is_safe_receiver(call->this_)) {
      // For SAFE.f(x) only x is pushed; taking all children would report `safe` as a column.
      for (const Expression& arg : call->args) stack.push_back(&arg);
      continue;
    }
    collect_children(*node, stack);
    // Pushed on top of the node's own children, so the named window's references come out before
    // them.
    if (const auto* window = node->get_if<Kind::WindowFunction>(); window && windows)
      push_named_window(window->over, *windows, stack);
  }
  return out;
}

std::vector<LineageRef> column_refs_of_projection(const Expression& projection, const Expression& query,
                                                  std::optional<DialectType> dialect) {
  const auto* select = query.get_if<Kind::Select>();
  const std::vector<ast::NamedWindow>* windows = select && select->windows ? &*select->windows : nullptr;
  return collect_column_refs(projection, dialect, windows);
}

std::vector<const Expression*> collect_subquery_queries(const Expression& expression) {
  std::vector<const Expression*> out;
  ScopeWalk walk(expression);
  while (const Expression* e = walk.next()) {
    const Expression* query = nullptr;
    // A subquery with an alias is not taken as a nested query here.
    if (const auto* sub = e->get_if<Kind::Subquery>(); sub && !sub->alias) {
      query = &sub->this_;
    } else if (const auto* in = e->get_if<Kind::In>()) {
      // An IN over a plain value list leaves `query` null and adds nothing.
      if (in->query) query = &*in->query;
    } else if (const auto* exists = e->get_if<Kind::Exists>()) {
      query = &exists->this_;
    } else if (const auto* any = e->get_if<Kind::Any>()) {
      query = &any->subquery;
    } else if (const auto* all = e->get_if<Kind::All>()) {
      query = &all->subquery;
    }
    // Compared by address: one query reached twice is listed once, while two separate queries with
    // the same text are both kept.
    if (query && std::find(out.begin(), out.end(), query) == out.end()) out.push_back(query);
  }
  return out;
}

}  // namespace tarnwick
