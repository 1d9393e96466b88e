// Ordered string aggregation written for SQLite before 3.44, which reads no
// ORDER BY inside an aggregate call. A window's frame is fed in the order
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
// A FILTER stays on the window aggregate (in the DISTINCT forms it joins the
// WHERE). Other shapes (HAVING, a grouped ORDER BY of other than grouping
// expressions and positions, an ungrouped ORDER BY or projection of other
// than aggregates, LIMIT, ...) are left as read, and reported after.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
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
};

template <class Record>
std::optional<OrderedAggregate> parts_of(const Record& agg) {
  if (!agg.order_by || agg.order_by->empty()) return std::nullopt;
  OrderedAggregate parts{agg.this_, agg.separator, *agg.order_by, agg.filter, agg.distinct};
  return parts;
}

std::optional<OrderedAggregate> ordered_aggregate(const Expression& e) {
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
  ast::GroupConcatFunc concat;
  concat.this_ = std::move(agg.value);
  concat.separator = std::move(agg.separator);
  concat.distinct = false;
  concat.filter = std::move(agg.filter);
  ast::WindowFrame frame;
  frame.kind = ast::WindowFrameKind::Rows;
  frame.start = ast::WindowFrameBound::UnboundedPreceding{};
  frame.end = ast::WindowFrameBound::UnboundedFollowing{};
  Rec<K::WindowFunction> window;
  window.this_ = Expression::make<K::GroupConcat>(std::move(concat));
  window.over.partition_by = std::move(partition_by);
  window.over.order_by = std::move(agg.order_by);
  window.over.frame = std::move(frame);
  return Expression::make<K::WindowFunction>(std::move(window));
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
  select.expressions.push_back(make_alias(std::move(agg.value), kValueName));
  select.distinct = true;
  filter_into_where(select, agg);
  for (ast::Ordered& item : agg.order_by) item.this_ = make_column(kValueName);
  agg.value = make_column(kValueName);
  Rec<K::Select> middle = over_values(std::move(node));
  middle.expressions.push_back(whole_frame_window(std::move(agg), {}));
  middle.distinct = true;
  return Expression::make<K::Select>(std::move(middle));
}

// One projection of an ungrouped query, as a scalar subquery of the query's
// FROM and WHERE: the window form of an ordered aggregate, any other
// aggregate as it is.
Expression ungrouped_value(Expression query, const Expression& projection) {
  auto& select = query.get<K::Select>();
  select.expressions.clear();
  std::optional<OrderedAggregate> agg = ordered_aggregate(unaliased(projection));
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
Expression ungrouped(Expression node) {
  auto& select = node.get<K::Select>();
  Rec<K::Select> outer;
  outer.with = std::move(select.with);
  select.with.reset();
  outer.order_by = std::move(select.order_by);
  select.order_by.reset();
  std::vector<Expression> projections = std::move(select.expressions);
  select.expressions.clear();
  for (const Expression& p : projections) outer.expressions.push_back(ungrouped_value(node, p));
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
  select.expressions.push_back(make_alias(std::move(agg.value), kValueName));
  select.distinct = true;
  filter_into_where(select, agg);
  for (ast::Ordered& item : agg.order_by) item.this_ = make_column(kValueName);
  agg.value = make_column(kValueName);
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

Result<Expression> rewrite(Expression node, const StatementContext&) {
  auto& select = node.get<K::Select>();
  // Most queries hold no ordered string aggregate: they leave here.
  bool any = false;
  for (const Expression& p : select.expressions) any = any || ordered_aggregate(unaliased(p)).has_value();
  if (!any || !plain_query(select)) return node;
  if (!select.group_by) {
    if (select.order_by) return node;
    for (const Expression& p : select.expressions) {
      std::optional<OrderedAggregate> agg = ordered_aggregate(unaliased(p));
      if (!agg && !is_aggregate_kind(unaliased(p))) return node;
      if (agg && agg->distinct && !ordered_by_value(*agg)) return node;
    }
    return ungrouped(std::move(node));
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
    std::optional<OrderedAggregate> agg = ordered_aggregate(value);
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
  // only grouping expressions and positions are kept.
  if (select.order_by) {
    for (const ast::Ordered& item : select.order_by->expressions) {
      bool kept = item.this_.is(K::Literal);
      for (const Expression& g : group.expressions) kept = kept || same_tree(item.this_, g);
      if (!kept) return node;
    }
  }
  if (distinct_at) {
    if (aggregates != 1) return node;
    OrderedAggregate agg = *ordered_aggregate(unaliased(select.expressions[*distinct_at]));
    std::optional<Expression> rewritten = grouped_distinct(node, std::move(agg), *distinct_at);
    return rewritten ? std::move(*rewritten) : std::move(node);
  }
  return grouped(std::move(node), std::move(projections));
}

}  // namespace

TW_PASS_ROW(rewrite_ordered_group_concat_for_sqlite){
    .name = "rewrite_ordered_group_concat_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"write_json_casts_for_sqlite", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = rewrite,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
