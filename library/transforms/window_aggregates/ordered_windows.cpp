// Ordered aggregates as windows, for a target that reads no ORDER BY inside
// an aggregate call (SQLite before 3.44) or has no call of the value at the
// row of an extreme (MariaDB, SQLite). A window's frame is fed in the order
// of its ORDER BY, so GROUP_CONCAT over the whole frame concatenates in that
// order:
//
// - grouped, every grouping expression projected, every other projection
//   an ordered GROUP_CONCAT / STRING_AGG / LISTAGG: SELECT DISTINCT of the
//   projections, each aggregate as GROUP_CONCAT(x, sep) OVER (PARTITION BY
//   the grouping expressions ORDER BY ... ROWS BETWEEN UNBOUNDED PRECEDING
//   AND UNBOUNDED FOLLOWING), without GROUP BY;
// - grouped by columns, the one aggregate DISTINCT x ordered by x itself:
//   the same window over (SELECT DISTINCT the grouping columns, x FROM ...
//   WHERE ...), since a window aggregate takes no DISTINCT;
// - not grouped, every projection an aggregate: each projection the scalar
//   subquery of the query's FROM and WHERE, an ordered one (SELECT DISTINCT
//   <that window> FROM ... WHERE ...), which gives NULL for no rows as the
//   aggregate does, and DISTINCT x ordered by x over (SELECT DISTINCT x FROM
//   ... WHERE ...).
//
// The value at the row of an extreme, ARG_MIN_NULLS_LAST(v, k) and
// ARG_MAX_NULLS_LAST(v, k) (the normalization writes DuckDB's arg_min and
// its kin so), takes the same forms as FIRST_VALUE(v) over the rows ordered
// by k, a NULL k last.
//
// A FILTER stays on the window aggregate (in the DISTINCT forms it joins the
// WHERE). Other shapes (HAVING, a grouped ORDER BY of other than grouping
// expressions and positions, an ungrouped ORDER BY or projection of other
// than aggregates, LIMIT, ...) are left as read, and reported after.
#include "transforms/window_aggregates/ordered_windows.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "text.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
template <Kind k>
using Rec = typename ast::KindRecord<k>::type;

// The parts of an ordered string aggregate that the window form keeps.
struct OrderedAggregate {
  Expression value;
  std::optional<Expression> separator;
  std::vector<ast::Ordered> order_by;
  std::optional<Expression> filter;
  bool distinct = false;
  // FIRST_VALUE(value) in place of the string aggregate.
  bool first_value = false;
};

template <class Record>
std::optional<OrderedAggregate> parts_of(const Record& agg) {
  if (!agg.order_by || agg.order_by->empty()) return std::nullopt;
  OrderedAggregate parts{agg.this_, agg.separator, *agg.order_by, agg.filter, agg.distinct};
  return parts;
}

// ARG_MIN_NULLS_LAST(v, k) / ARG_MAX_NULLS_LAST(v, k): the first v in the
// order of k, a NULL k last.
std::optional<OrderedAggregate> extreme_row(const Rec<K::AggregateFunction>& agg) {
  const bool least = word_equal(agg.name, "ARG_MIN_NULLS_LAST");
  if (!least && !word_equal(agg.name, "ARG_MAX_NULLS_LAST")) return std::nullopt;
  if (agg.args.size() != 2 || agg.distinct || agg.filter || !agg.order_by.empty() || agg.limit)
    return std::nullopt;
  OrderedAggregate parts;
  parts.value = agg.args[0];
  parts.first_value = true;
  ast::IsNull missing;
  missing.this_ = agg.args[1];
  ast::Ordered nulls;  // k IS NULL: 0, then 1
  nulls.this_ = Expression::make<K::IsNull>(std::move(missing));
  ast::Ordered key;
  key.this_ = agg.args[1];
  key.desc = !least;
  parts.order_by.push_back(std::move(nulls));
  parts.order_by.push_back(std::move(key));
  return parts;
}

std::optional<OrderedAggregate> ordered_aggregate(const Expression& e, bool string_aggregates) {
  if (const auto* a = e.get_if<K::AggregateFunction>()) return extreme_row(*a);
  if (!string_aggregates) return std::nullopt;
  if (const auto* g = e.get_if<K::GroupConcat>()) {
    if (g->limit) return std::nullopt;
    return parts_of(*g);
  }
  if (const auto* s = e.get_if<K::StringAgg>()) {
    if (s->limit) return std::nullopt;
    return parts_of(*s);
  }
  if (const auto* l = e.get_if<K::ListAgg>()) {
    if (l->on_overflow || l->max_length) return std::nullopt;
    std::optional<OrderedAggregate> parts = parts_of(*l);
    if (parts && !parts->separator) parts->separator = make_string_literal("");
    return parts;
  }
  return std::nullopt;
}

// DISTINCT x ORDER BY x: the one order a window over the distinct values
// can give.
bool ordered_by_value(const OrderedAggregate& agg) {
  return agg.order_by.size() == 1 && same_tree(agg.order_by.front().this_, agg.value);
}

const Expression& unaliased(const Expression& e) {
  if (const auto* a = e.get_if<K::Alias>()) return a->this_;
  return e;
}

// `e` in place of the value of `projection`, under its alias if it has one.
Expression keep_alias(const Expression& projection, Expression e) {
  if (!projection.is(K::Alias)) return e;
  Expression copy = projection;
  copy.get<K::Alias>().this_ = std::move(e);
  return copy;
}

Expression whole_frame_window(OrderedAggregate agg, std::vector<Expression> partition_by) {
  Expression call;
  if (agg.first_value) {
    Rec<K::FirstValue> first;
    first.this_ = std::move(agg.value);
    call = Expression::make<K::FirstValue>(std::move(first));
  } else {
    ast::GroupConcatFunc concat;
    concat.this_ = std::move(agg.value);
    concat.separator = std::move(agg.separator);
    concat.distinct = false;
    concat.filter = std::move(agg.filter);
    call = Expression::make<K::GroupConcat>(std::move(concat));
  }
  ast::WindowFrame frame;
  frame.kind = ast::WindowFrameKind::Rows;
  frame.start = ast::WindowFrameBound::UnboundedPreceding{};
  frame.end = ast::WindowFrameBound::UnboundedFollowing{};
  Rec<K::WindowFunction> window;
  window.this_ = std::move(call);
  window.over.partition_by = std::move(partition_by);
  window.over.order_by = std::move(agg.order_by);
  window.over.frame = std::move(frame);
  return Expression::make<K::WindowFunction>(std::move(window));
}

// A position, a grouping expression, or a test of whether one is NULL
// (CASE WHEN g IS NULL THEN 1 ELSE 0 END).
bool of_grouping(const Expression& e, const std::vector<Expression>& group) {
  if (e.is(K::Literal)) return true;
  for (const Expression& g : group)
    if (same_tree(e, g)) return true;
  if (const auto* n = e.get_if<K::IsNull>()) return of_grouping(n->this_, group);
  if (const auto* c = e.get_if<K::Case>()) {
    if (c->operand) return false;
    for (const auto& [when, then] : c->whens)
      if (!of_grouping(when, group) || !of_grouping(then, group)) return false;
    return !c->else_ || of_grouping(*c->else_, group);
  }
  return false;
}

bool plain_query(const ast::Select& s) {
  return !s.having && !s.qualify && !s.distinct && !s.distinct_on && !s.windows && !s.top && !s.limit &&
         !s.offset && !s.fetch && !s.into && !s.prewhere;
}

Expression scalar_subquery(Expression select) {
  Rec<K::Subquery> sub;
  sub.this_ = std::move(select);
  return Expression::make<K::Subquery>(std::move(sub));
}

Expression grouped(Expression node, std::vector<Expression> projections) {
  auto& select = node.get<K::Select>();
  select.expressions = std::move(projections);
  select.group_by.reset();
  select.distinct = true;
  return node;
}

const std::string kValueName = "_tarnwick_value";

// The aggregate's FILTER joined to the query's WHERE.
void filter_into_where(ast::Select& select, OrderedAggregate& agg) {
  if (!agg.filter) return;
  if (select.where_clause) {
    select.where_clause->this_ = make_binary<K::And>(make_paren(std::move(select.where_clause->this_)),
                                                     make_paren(std::move(*agg.filter)));
  } else {
    select.where_clause.emplace();
    select.where_clause->this_ = std::move(*agg.filter);
  }
  agg.filter.reset();
}

// `select` made to give the aggregate's distinct values, after the
// projections it keeps, under one name (its FILTER joins the WHERE); the
// aggregate then reads and orders by that name.
void project_distinct_values(ast::Select& select, OrderedAggregate& agg) {
  select.expressions.push_back(make_alias(std::move(agg.value), kValueName));
  select.distinct = true;
  filter_into_where(select, agg);
  for (ast::Ordered& item : agg.order_by) item.this_ = make_column(kValueName);
  agg.value = make_column(kValueName);
}

// `query` as the derived table _tarnwick_values of a new SELECT.
Rec<K::Select> over_values(Expression query) {
  Rec<K::Subquery> values;
  values.this_ = std::move(query);
  values.alias = make_identifier("_tarnwick_values");
  values.alias_explicit_as = true;
  Rec<K::Select> outer;
  outer.from.emplace();
  outer.from->expressions.push_back(Expression::make<K::Subquery>(std::move(values)));
  return outer;
}

// A DISTINCT aggregate ordered by its value: the distinct values first,
// under one name, then the window over them.
Expression distinct_values_window(Expression node, OrderedAggregate agg) {
  auto& select = node.get<K::Select>();
  select.expressions.clear();
  project_distinct_values(select, agg);
  Rec<K::Select> middle = over_values(std::move(node));
  middle.expressions.push_back(whole_frame_window(std::move(agg), {}));
  middle.distinct = true;
  return Expression::make<K::Select>(std::move(middle));
}

// One projection of an ungrouped query, as a scalar subquery of the query's
// FROM and WHERE: the window form of an ordered aggregate, any other
// aggregate as it is.
Expression ungrouped_value(Expression query, const Expression& projection, bool strings) {
  auto& select = query.get<K::Select>();
  select.expressions.clear();
  std::optional<OrderedAggregate> agg = ordered_aggregate(unaliased(projection), strings);
  if (!agg) {
    select.expressions.push_back(unaliased(projection));
    return keep_alias(projection, scalar_subquery(std::move(query)));
  }
  if (agg->distinct)
    return keep_alias(projection, scalar_subquery(distinct_values_window(std::move(query), std::move(*agg))));
  select.expressions.push_back(whole_frame_window(std::move(*agg), {}));
  select.distinct = true;
  return keep_alias(projection, scalar_subquery(std::move(query)));
}

// The projections of an ungrouped query of aggregates, each a scalar
// subquery of the query's FROM and WHERE.
Expression ungrouped(Expression node, bool strings) {
  auto& select = node.get<K::Select>();
  Rec<K::Select> outer;
  outer.with = std::move(select.with);
  select.with.reset();
  outer.order_by = std::move(select.order_by);
  select.order_by.reset();
  std::vector<Expression> projections = std::move(select.expressions);
  select.expressions.clear();
  for (const Expression& p : projections) outer.expressions.push_back(ungrouped_value(node, p, strings));
  return Expression::make<K::Select>(std::move(outer));
}

// A grouped query whose one aggregate (the projection at `aggregate_at`) is
// DISTINCT and ordered by its value, every grouping expression a column:
// the distinct (grouping columns, value) rows first, then the window over
// each group of them. The outer query names the grouping columns without
// their tables.
std::optional<Expression> grouped_distinct(Expression node, OrderedAggregate agg, std::size_t aggregate_at) {
  auto& select = node.get<K::Select>();
  const std::vector<Expression> group = select.group_by->expressions;
  std::vector<Expression> partition;
  for (const Expression& g : group) {
    const auto* column = g.get_if<K::Column>();
    if (!column || word_equal(column->name.name, kValueName)) return std::nullopt;
    for (const Expression& other : partition)
      if (word_equal(other.get<K::Column>().name.name, column->name.name)) return std::nullopt;
    Expression bare = make_column(column->name.name);
    bare.get<K::Column>().name.quoted = column->name.quoted;
    partition.push_back(std::move(bare));
  }
  auto bare_of = [&](const Expression& e) -> std::optional<Expression> {
    for (std::size_t i = 0; i < group.size(); ++i)
      if (same_tree(e, group[i])) return partition[i];
    return std::nullopt;
  };
  std::vector<Expression> projections;
  for (std::size_t k = 0; k < select.expressions.size(); ++k) {
    const Expression& p = select.expressions[k];
    if (k == aggregate_at) {
      projections.push_back(keep_alias(p, whole_frame_window(OrderedAggregate{}, {})));
      continue;
    }
    std::optional<Expression> bare = bare_of(unaliased(p));
    if (!bare) return std::nullopt;
    if (p.is(K::Alias)) {
      projections.push_back(keep_alias(p, std::move(*bare)));
      continue;
    }
    const ast::Identifier& name = p.get<K::Column>().name;
    projections.push_back(make_alias(std::move(*bare), name.name));
    projections.back().get<K::Alias>().alias.quoted = name.quoted;
  }
  std::optional<ast::OrderBy> order = std::move(select.order_by);
  select.order_by.reset();
  if (order) {
    for (ast::Ordered& item : order->expressions) {
      if (item.this_.is(K::Literal)) continue;
      std::optional<Expression> bare = bare_of(item.this_);
      if (!bare) return std::nullopt;
      item.this_ = std::move(*bare);
    }
  }
  Rec<K::Select> outer;
  outer.with = std::move(select.with);
  select.with.reset();
  select.group_by.reset();
  select.expressions = group;
  project_distinct_values(select, agg);
  Expression& slot = projections[aggregate_at];
  if (slot.is(K::Alias)) {
    slot.get<K::Alias>().this_ = whole_frame_window(std::move(agg), partition);
  } else {
    slot = whole_frame_window(std::move(agg), partition);
  }
  Rec<K::Select> values = over_values(std::move(node));
  values.with = std::move(outer.with);
  values.expressions = std::move(projections);
  values.order_by = std::move(order);
  values.distinct = true;
  return Expression::make<K::Select>(std::move(values));
}

}  // namespace

Expression ordered_aggregates_as_windows(Expression node, bool string_aggregates) {
  auto& select = node.get<K::Select>();
  // Most queries hold no ordered string aggregate: they leave here.
  bool any = false;
  for (const Expression& p : select.expressions)
    any = any || ordered_aggregate(unaliased(p), string_aggregates).has_value();
  if (!any || !plain_query(select)) return node;
  if (!select.group_by) {
    if (select.order_by) return node;
    for (const Expression& p : select.expressions) {
      std::optional<OrderedAggregate> agg = ordered_aggregate(unaliased(p), string_aggregates);
      if (!agg && !is_aggregate_kind(unaliased(p))) return node;
      if (agg && agg->distinct && !ordered_by_value(*agg)) return node;
    }
    return ungrouped(std::move(node), string_aggregates);
  }
  const ast::GroupBy& group = *select.group_by;
  if (group.all.has_value() || group.totals || group.expressions.empty()) return node;
  for (const Expression& g : group.expressions)
    if (g.is(K::Cube) || g.is(K::Rollup) || g.is(K::GroupingSets) || g.is(K::Tuple)) return node;
  std::vector<bool> projected(group.expressions.size(), false);
  std::vector<Expression> projections;
  std::optional<std::size_t> distinct_at;
  std::size_t aggregates = 0;
  for (std::size_t k = 0; k < select.expressions.size(); ++k) {
    const Expression& p = select.expressions[k];
    const Expression& value = unaliased(p);
    bool grouping = false;
    for (std::size_t i = 0; i < group.expressions.size(); ++i) {
      if (!same_tree(value, group.expressions[i])) continue;
      projected[i] = true;
      grouping = true;
    }
    if (grouping) {
      projections.push_back(p);
      continue;
    }
    std::optional<OrderedAggregate> agg = ordered_aggregate(value, string_aggregates);
    if (!agg) return node;
    ++aggregates;
    if (agg->distinct) {
      if (!ordered_by_value(*agg)) return node;
      distinct_at = k;
    }
    projections.push_back(keep_alias(p, whole_frame_window(std::move(*agg), group.expressions)));
  }
  for (bool p : projected)
    if (!p) return node;
  // Without GROUP BY an aggregate in the ORDER BY would change its meaning:
  // only grouping expressions, positions and tests of them (the NULL order
  // that a target without NULLS LAST writes) are kept.
  if (select.order_by) {
    for (const ast::Ordered& item : select.order_by->expressions)
      if (!of_grouping(item.this_, group.expressions)) return node;
  }
  if (distinct_at) {
    if (aggregates != 1) return node;
    OrderedAggregate agg = *ordered_aggregate(unaliased(select.expressions[*distinct_at]), string_aggregates);
    std::optional<Expression> rewritten = grouped_distinct(node, std::move(agg), *distinct_at);
    return rewritten ? std::move(*rewritten) : std::move(node);
  }
  return grouped(std::move(node), std::move(projections));
}

}  // namespace tarnwick
