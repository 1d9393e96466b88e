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
// - not grouped, the one projection an ordered aggregate: the scalar
//   subquery (SELECT DISTINCT <that window> FROM ... WHERE ...), which gives
//   NULL for no rows as the aggregate does;
// - not grouped, DISTINCT x ordered by x itself: the same window over
//   (SELECT DISTINCT x FROM ... WHERE ...), since a window aggregate takes
//   no DISTINCT.
//
// A FILTER stays on the window aggregate (in the DISTINCT form it joins the
// WHERE). Other shapes (HAVING, a grouped ORDER BY of other than grouping
// expressions and positions, an ungrouped ORDER BY or second projection,
// LIMIT, ...) are left as read.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
template <Kind k>
using Rec = typename ast::KindRecord<k>::type;

Expression paren_expression(Expression e) {
  ast::Paren p;
  p.this_ = std::move(e);
  return Expression::make<K::Paren>(std::move(p));
}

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

// The one projection of an ungrouped query, as a scalar subquery of the
// query's FROM and WHERE.
Expression ungrouped(Expression node, const Expression& projection, OrderedAggregate agg) {
  auto& select = node.get<K::Select>();
  Rec<K::Select> outer;
  outer.with = std::move(select.with);
  select.with.reset();
  outer.order_by = std::move(select.order_by);
  select.order_by.reset();
  if (!agg.distinct) {
    select.expressions.clear();
    select.expressions.push_back(whole_frame_window(std::move(agg), {}));
    select.distinct = true;
    outer.expressions.push_back(keep_alias(projection, scalar_subquery(std::move(node))));
    return Expression::make<K::Select>(std::move(outer));
  }
  // The distinct values first, under one name, then the window over them.
  const std::string name = "_tarnwick_value";
  select.expressions.clear();
  ast::Alias value;
  value.this_ = std::move(agg.value);
  value.alias = make_identifier(name);
  select.expressions.push_back(Expression::make<K::Alias>(std::move(value)));
  select.distinct = true;
  if (agg.filter) {
    if (select.where_clause) {
      select.where_clause->this_ = make_binary<K::And>(
          paren_expression(std::move(select.where_clause->this_)), paren_expression(std::move(*agg.filter)));
    } else {
      select.where_clause.emplace();
      select.where_clause->this_ = std::move(*agg.filter);
    }
    agg.filter.reset();
  }
  for (ast::Ordered& item : agg.order_by) item.this_ = make_column(name);
  agg.value = make_column(name);
  Rec<K::Subquery> values;
  values.this_ = std::move(node);
  values.alias = make_identifier("_tarnwick_values");
  values.alias_explicit_as = true;
  Rec<K::Select> middle;
  middle.from.emplace();
  middle.from->expressions.push_back(Expression::make<K::Subquery>(std::move(values)));
  middle.expressions.push_back(whole_frame_window(std::move(agg), {}));
  middle.distinct = true;
  outer.expressions.push_back(
      keep_alias(projection, scalar_subquery(Expression::make<K::Select>(std::move(middle)))));
  return Expression::make<K::Select>(std::move(outer));
}

Result<Expression> rewrite(Expression node, const StatementContext&) {
  auto& select = node.get<K::Select>();
  // Most queries hold no ordered string aggregate: they leave here.
  bool any = false;
  for (const Expression& p : select.expressions) any = any || ordered_aggregate(unaliased(p)).has_value();
  if (!any || !plain_query(select)) return node;
  if (!select.group_by) {
    if (select.expressions.size() != 1 || select.order_by) return node;
    const Expression projection = select.expressions.front();
    OrderedAggregate agg = *ordered_aggregate(unaliased(projection));
    if (agg.distinct && (agg.order_by.size() != 1 || !same_tree(agg.order_by.front().this_, agg.value)))
      return node;
    return ungrouped(std::move(node), projection, std::move(agg));
  }
  const ast::GroupBy& group = *select.group_by;
  if (group.all.has_value() || group.totals || group.expressions.empty()) return node;
  for (const Expression& g : group.expressions)
    if (g.is(K::Cube) || g.is(K::Rollup) || g.is(K::GroupingSets) || g.is(K::Tuple)) return node;
  std::vector<bool> projected(group.expressions.size(), false);
  std::vector<Expression> projections;
  for (const Expression& p : select.expressions) {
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
    if (!agg || agg->distinct) return node;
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
