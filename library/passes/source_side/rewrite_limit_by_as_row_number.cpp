// LIMIT n [OFFSET m] BY keys keeps, of each group of rows with equal keys,
// the rows m + 1 to m + n in the query's order. A target without the clause
// gets the row's number in its group and a filter on it:
//
//   SELECT g, id FROM t ORDER BY g, id LIMIT 1 BY g
//   SELECT g, id FROM (SELECT g, id, ROW_NUMBER() OVER (PARTITION BY g
//     ORDER BY g, id) AS _row_number FROM t) AS _t
//   WHERE _row_number <= 1 ORDER BY g, id
//
// The window reads the keys and the ordering as the query's own select list
// defines them (a bare name of a select alias is that item's expression, as
// the clause reads it). A query whose outputs are not known (a `*` item), a
// DISTINCT one, one that orders by a window or whose counts are no integer
// literals is left as it is, and the generator reports the clause.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/query_wrap.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// A count of rows written as a non-negative integer literal.
std::optional<std::int64_t> row_count(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  const auto* number = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  if (!number || number->_0.empty() || number->_0.size() > 15) return std::nullopt;
  std::int64_t n = 0;
  for (char c : number->_0) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool holds_window(const Expression& e) {
  bool found = false;
  walk_tree(e, [&](const Expression& node) {
    const Kind kind = node.kind();
    if (kind == K::Select || kind == K::Subquery || kind == K::Exists) return WalkStep::SkipChildren;
    if (kind == K::WindowFunction) {
      found = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  return found;
}

bool has_star(const ast::Select& s) {
  for (const Expression& item : s.expressions) {
    if (item.is(K::Star)) return true;
    if (const auto* column = item.get_if<K::Column>(); column && column->name.name == "*") return true;
  }
  return false;
}

// The key as the window must read it: a bare name of a select alias is the
// aliased expression, an ordinal the item it counts.
Expression window_key(const Expression& key, const ast::Select& s) {
  if (std::optional<std::int64_t> n = row_count(key)) {
    if (*n >= 1 && static_cast<std::size_t>(*n) <= s.expressions.size()) {
      const Expression& item = s.expressions[static_cast<std::size_t>(*n - 1)];
      const auto* alias = item.get_if<K::Alias>();
      return alias ? alias->this_ : item;
    }
    return key;
  }
  const auto* column = key.get_if<K::Column>();
  if (!column || column->table) return key;
  for (const Expression& item : s.expressions) {
    const auto* alias = item.get_if<K::Alias>();
    if (alias && same_column_name(alias->alias, column->name)) return alias->this_;
  }
  return key;
}

bool admits(const ast::Select& s) {
  if (!s.limit_by || s.limit_by->empty() || !s.limit || s.limit->percent || s.distinct || s.distinct_on ||
      s.top || s.fetch || has_star(s))
    return false;
  if (!row_count(s.limit->this_) || (s.offset && !row_count(s.offset->this_))) return false;
  for (const Expression& key : *s.limit_by) {
    if (holds_window(key)) return false;
  }
  if (s.order_by) {
    for (const ast::Ordered& item : s.order_by->expressions) {
      if (holds_window(window_key(item.this_, s))) return false;
    }
  }
  return true;
}

Result<Expression> rewrite_limit_by(Expression node, const StatementContext&) {
  auto* select = node.get_if<K::Select>();
  if (!select || !admits(*select)) return untouched(std::move(node));
  const std::int64_t count = *row_count(select->limit->this_);
  const std::int64_t skipped = select->offset ? *row_count(select->offset->this_) : 0;

  ast::WindowFunction window;
  window.this_ = Expression::unit(K::RowNumber);
  for (const Expression& key : *select->limit_by)
    window.over.partition_by.push_back(window_key(key, *select));
  if (select->order_by) {
    for (const ast::Ordered& written : select->order_by->expressions) {
      ast::Ordered item = written;
      item.this_ = window_key(written.this_, *select);
      window.over.order_by.push_back(std::move(item));
    }
  }
  select->limit_by.reset();
  select->limit.reset();
  select->offset = std::nullopt;

  // A column leaves the derived table under its own name.
  for (Expression& item : select->expressions) {
    const auto* column = item.get_if<K::Column>();
    if (!column) continue;
    ast::Alias alias;
    alias.alias = column->name;
    alias.alias.trailing_comments.clear();
    alias.this_ = std::move(item);
    item = Expression::make<K::Alias>(std::move(alias));
  }
  std::optional<std::vector<Expression>> outer_list = name_query_outputs(*select);
  if (!outer_list) return node;

  ast::Select outer;
  move_row_clauses(*select, outer, *outer_list);
  select->expressions.push_back(
      make_alias(Expression::make<K::WindowFunction>(std::move(window)), "_row_number"));
  outer.expressions = std::move(*outer_list);
  outer.from.emplace();
  outer.from->expressions.push_back(derived_table(std::move(node), "_t", true));
  Expression last = make_binary<K::Lte>(make_column("_row_number"), make_number_literal(skipped + count));
  outer.where_clause.emplace();
  outer.where_clause->this_ =
      skipped == 0
          ? std::move(last)
          : make_binary<K::And>(make_binary<K::Gt>(make_column("_row_number"), make_number_literal(skipped)),
                                std::move(last));
  return Expression::make<K::Select>(std::move(outer));
}

bool target_has_no_limit_by(DialectType, DialectType write) {
  return !generator_features(write).settings_format_and_final_forms;
}

}  // namespace

TW_PASS_ROW(rewrite_limit_by_as_row_number){
    .name = "rewrite_limit_by_as_row_number",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    // The one reader of the clause.
    .read = DialectSet{DialectType::ClickHouse},
    .pair = target_has_no_limit_by,
    .node = rewrite_limit_by,
    .kinds = {Kind::Select},
    .shares_walk = true,
};

}  // namespace tarnwick
