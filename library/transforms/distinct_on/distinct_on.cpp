/*
 * Keeps the first row of each DISTINCT ON key by ranking rows in a derived table and filtering on
 * the rank outside it. The window's ordering is worked out first, while the select list and ORDER
 * BY are still in place, because that step can refuse the query. Next the outputs get names the
 * outer query can read, the keys become the window's PARTITION BY, and the old SELECT moves whole
 * into the new one's FROM. Inputs that don't qualify leave by early returns with their DISTINCT ON
 * intact.
 */
#include "transforms/distinct_on/distinct_on.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/query_wrap.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// The position n of an ordering by ordinal: an unsigned decimal integer
// (a leading + allowed) from 1 to `count`.
std::optional<std::size_t> ordinal(const Expression& e, std::size_t count) {
  const auto* lit = e.get_if<K::Literal>();
  const auto* number = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  if (!number) return std::nullopt;
  std::string_view text = number->_0;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Eighteen digits stay below 10^18, so the sum below can't overflow a 64-bit size_t. With three
  // outputs, "+2" gives 2, while "0", "4" and "1.5" give none and stay ordinary expressions.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::size_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  if (n < 1 || n > count) return std::nullopt;
  return n;
}

// Whether `e` holds a window function outside any query of its own.
bool holds_window(const Expression& e) {
  bool found = false;
  walk_tree(e, [&](const Expression& node) {
    const Kind kind = node.kind();
    // A window inside a nested query ranks that query's own rows, so it doesn't count against this
    // ordering.
    if (kind == K::Select || kind == K::Subquery || kind == K::Exists) return WalkStep::SkipChildren;
    if (kind == K::WindowFunction) {
      found = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  return found;
}

// Sorted descending, the 1 of a NULL key comes before the 0 of every other key.
Expression null_key(Expression e) {
  ast::IsNull test;
  test.this_ = std::move(e);
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::IsNull>(std::move(test)), make_number_literal("1"));
  c.else_ = make_number_literal("0");
  return Expression::make<K::Case>(std::move(c));
}

Result<std::vector<ast::Ordered>> window_order(const ast::Select& select, DistinctOnNulls mode,
                                               DialectType dialect) {
  std::vector<ast::Ordered> order;
  // Without an ORDER BY the keys order the window themselves. They are equal within a partition,
  // so any row of the group may become row 1.
  if (!select.order_by) {
    for (const Expression& key : *select.distinct_on) {
      ast::Ordered item;
      item.this_ = key;
      order.push_back(std::move(item));
    }
    return order;
  }
  for (const ast::Ordered& written : select.order_by->expressions) {
    ast::Ordered item = written;
    // A bare number inside OVER is a constant, not a position, so it is swapped for the output it
    // names: with the list `a, b + 1 AS x`, ORDER BY 2 orders by `b + 1`. The alias is dropped
    // because a window can't rely on seeing it.
    if (auto n = ordinal(item.this_, select.expressions.size())) {
      const Expression& projection = select.expressions[*n - 1];
      const auto* alias = projection.get_if<K::Alias>();
      item.this_ = alias ? alias->this_ : projection;
    }
    // Window functions can't be nested, so such a key has no place in the ROW_NUMBER ordering. The
    // test follows the ordinal step so that it also sees a window reached by position.
    if (holds_window(item.this_)) {
      return refuse("DISTINCT ON ordering by a window expression requires an additional query layer",
                    std::string(dialect_name(dialect)));
    }
    // Only a descending key with no NULLS option is open; a written option is kept in all modes.
    // For `b DESC`, NullsFirst yields `b DESC NULLS FIRST`, and NullKeyFirst yields the CASE key
    // descending, then `b DESC`.
    const bool open_desc = item.desc && !item.nulls_first;
    if (open_desc && mode == DistinctOnNulls::NullsFirst) item.nulls_first = true;
    if (open_desc && mode == DistinctOnNulls::NullKeyFirst) {
      ast::Ordered key;
      key.this_ = null_key(item.this_);
      key.desc = true;
      order.push_back(std::move(key));
    }
    order.push_back(std::move(item));
  }
  return order;
}

// A star comes in two shapes: its own node, or a column whose name is "*", as in `t.*`.
bool has_star(const ast::Select& select) {
  for (const Expression& item : select.expressions) {
    if (item.is(K::Star)) return true;
    if (const auto* column = item.get_if<K::Column>(); column && column->name.name == "*") return true;
  }
  return false;
}

}  // namespace

Result<Expression> distinct_on_to_row_number(Expression node, DistinctOnNulls mode, DialectType dialect) {
  auto* select = node.get_if<K::Select>();
  if (!select || !select->distinct_on || select->distinct_on->empty() || has_star(*select)) return node;
  // The keys and ordering are copied here, before anything in the select is moved or changed.
  TW_TRY(std::vector<ast::Ordered> order, window_order(*select, mode, dialect));

  // A column leaves the derived table under its own name.
  for (Expression& item : select->expressions) {
    const auto* column = item.get_if<K::Column>();
    if (!column) continue;
    ast::Alias alias;
    alias.alias = column->name;
    // The name was copied first because `column` points into `item`, which is moved from here.
    alias.this_ = std::move(item);
    item = Expression::make<K::Alias>(std::move(alias));
  }
  std::optional<std::vector<Expression>> outer_list = name_query_outputs(*select);
  if (!outer_list) return node;

  ast::WindowFunction window;
  window.this_ = Expression::unit(K::RowNumber);
  window.over.partition_by = std::move(*select->distinct_on);
  window.over.order_by = std::move(order);
  // Moving the keys out leaves the optional set, so it is cleared explicitly; the row number now
  // does the deduplication.
  select->distinct_on = std::nullopt;
  select->distinct = false;

  ast::Select outer;
  move_row_clauses(*select, outer, *outer_list);
  // Added after the outer list was taken, so the number is visible to the outer WHERE but is not
  // one of the query's outputs.
  select->expressions.push_back(
      make_alias(Expression::make<K::WindowFunction>(std::move(window)), "_row_number"));
  outer.expressions = std::move(*outer_list);
  outer.from.emplace();
  // `select` points into `node`, so every change to the inner query has to come before this move.
  outer.from->expressions.push_back(derived_table(std::move(node), "_t", true));
  outer.where_clause.emplace();
  outer.where_clause->this_ = make_binary<K::Eq>(make_column("_row_number"), make_number_literal("1"));
  return Expression::make<K::Select>(std::move(outer));
}

}  // namespace tarnwick
