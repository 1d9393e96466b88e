/*
 * Splits the work of wrapping a SELECT into steps that share one outer select list. The names are
 * taken first, which gives one outer column per projection in the same order; moving the row
 * clauses then relies on that pairing by index and may append hidden projections to the inner
 * query. Naming after the move would expose those hidden columns as outputs. The inner query is
 * wrapped as a derived table last, since that takes ownership of it.
 */
#include "transforms/query_wrap.h"

#include <string>
#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "text.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

const ast::Identifier* outer_name(const Expression& outer_item) {
  const auto* column = outer_item.get_if<K::Column>();
  return column ? &column->name : nullptr;
}

bool names_outer_column(const ast::Identifier& name, const std::vector<Expression>& outer_list) {
  for (const Expression& item : outer_list) {
    const ast::Identifier* n = outer_name(item);
    if (n && same_column_name(*n, name)) return true;
  }
  return false;
}

// Whether `e` can be evaluated over the outer query's columns as it stands:
// every column it reads is an unqualified name of the outer list, and it
// holds no aggregate, window or query of its own.
bool readable_outside(const Expression& e, const std::vector<Expression>& outer_list) {
  bool readable = true;
  walk_tree(e, [&](const Expression& node) {
    const Kind kind = node.kind();
    if (kind == K::Select || kind == K::Subquery || kind == K::Exists || kind == K::WindowFunction ||
        kind == K::Union || kind == K::Intersect || kind == K::Except || is_aggregate_kind(kind)) {
      readable = false;
    } else if (const auto* column = node.get_if<K::Column>()) {
      // This assignment could turn an earlier false back to true, so the walk has to stop at the
      // first node that is not readable.
      readable = !column->table && names_outer_column(column->name, outer_list);
    }
    return readable ? WalkStep::Continue : WalkStep::Stop;
  });
  return readable;
}

bool is_number_literal(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  return lit && std::holds_alternative<ast::Literal::Number>(lit->value);
}

// The expression a projection computes: an alias's operand, else the item.
const Expression& computed(const Expression& item) {
  if (const auto* alias = item.get_if<K::Alias>()) return alias->this_;
  return item;
}

}  // namespace

bool same_column_name(const ast::Identifier& a, const ast::Identifier& b) {
  // One quoted side is enough to require equal bytes: "a" matches a bare a, but "A" does not.
  if (a.quoted || b.quoted) return a.name == b.name;
  return word_equal(a.name, b.name);
}

std::optional<std::vector<Expression>> name_query_outputs(ast::Select& inner) {
  // The star check runs over the whole list before anything is renamed, so a refusal leaves no
  // half-named projections. A star may be its own node or a column whose name is *.
  for (const Expression& item : inner.expressions) {
    if (item.is(K::Star)) return std::nullopt;
    if (const auto* column = item.get_if<K::Column>(); column && column->name.name == "*")
      return std::nullopt;
  }
  std::vector<Expression> outer;
  outer.reserve(inner.expressions.size());
  for (std::size_t i = 0; i < inner.expressions.size(); ++i) {
    Expression& item = inner.expressions[i];
    if (const auto* alias = item.get_if<K::Alias>()) {
      ast::Column column;
      column.name = alias->alias;
      outer.push_back(Expression::make<K::Column>(std::move(column)));
    } else if (const auto* column = item.get_if<K::Column>()) {
      ast::Column named;
      named.name = column->name;
      // The inner column keeps its comments; clearing them on the copy stops them from appearing
      // twice.
      named.name.trailing_comments.clear();
      outer.push_back(Expression::make<K::Column>(std::move(named)));
    } else {
      // The number is the zero-based position in the list, not a count of unnamed items: in SELECT
      // a, b + 1 the second item becomes _c1.
      std::string name = "_c" + std::to_string(i);
      item = make_alias(std::move(item), name);
      outer.push_back(make_column(std::move(name)));
    }
  }
  return outer;
}

void move_row_clauses(ast::Select& inner, ast::Select& outer, const std::vector<Expression>& outer_list) {
  outer.distinct = inner.distinct;
  inner.distinct = false;
  outer.with = std::move(inner.with);
  // A moved-from std::optional still holds a value, so it is cleared explicitly; otherwise the
  // inner query would still seem to have the clause.
  inner.with = std::nullopt;
  outer.top = std::move(inner.top);
  inner.top = std::nullopt;
  outer.limit = std::move(inner.limit);
  inner.limit.reset();
  outer.offset = std::move(inner.offset);
  inner.offset = std::nullopt;
  outer.fetch = std::move(inner.fetch);
  inner.fetch = std::nullopt;
  if (!inner.order_by) return;
  outer.order_by = std::move(inner.order_by);
  inner.order_by.reset();
  // Taken before hidden columns are appended, so the search below never indexes past the outer
  // list.
  const std::size_t projected = outer_list.size();
  std::size_t hidden = 0;
  for (ast::Ordered& item : outer.order_by->expressions) {
    // An ordinal keeps its meaning because the outer list has the same order as the projections.
    if (is_number_literal(item.this_)) continue;
    if (const auto* column = item.this_.get_if<K::Column>();
        column && !column->table && names_outer_column(column->name, outer_list))
      continue;
    bool matched = false;
    for (std::size_t i = 0; i < projected && !matched; ++i) {
      // With a + 1 projected as _c0, ORDER BY a + 1 becomes ORDER BY _c0.
      if (computed(inner.expressions[i]) == item.this_) {
        item.this_ = outer_list[i];
        matched = true;
      }
    }
    if (matched || readable_outside(item.this_, outer_list)) continue;
    // With only a projected, ORDER BY a + z adds a + z AS _o0 to the inner query and sorts the
    // outer one by _o0, which stays out of the outer select list.
    std::string name = "_o" + std::to_string(hidden++);
    inner.expressions.push_back(make_alias(std::move(item.this_), name));
    item.this_ = make_column(std::move(name));
  }
}

Expression derived_table(Expression query, std::string_view alias, bool explicit_as) {
  ast::Subquery sub;
  sub.this_ = std::move(query);
  sub.alias = make_identifier(std::string(alias));
  sub.alias_explicit_as = explicit_as;
  return Expression::make<K::Subquery>(std::move(sub));
}

}  // namespace tarnwick
