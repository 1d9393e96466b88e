#include "transforms/percentile/percentile_projections.h"

#include <utility>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "transforms/percentile/ungrouped_percentile.h"
#include "tree/aggregate_kinds.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

const Expression& value_of(const Expression& projection) {
  if (const auto* a = projection.get_if<Kind::Alias>()) return a->this_;
  return projection;
}

enum class Holds { Nothing, Aggregate, Refused };

// What a projection that is not a percentile holds of this query's own
// level (subqueries are queries of their own): an aggregate, or a
// percentile or window, which the split cannot place.
Holds holds(const Expression& projection) {
  Holds found = Holds::Nothing;
  walk_tree(projection, [&](const Expression& n) {
    if (n.is(Kind::Subquery) || n.is(Kind::Select)) return WalkStep::SkipChildren;
    if (n.is(Kind::WindowFunction) || is_within_group_percentile(n)) {
      found = Holds::Refused;
      return WalkStep::Stop;
    }
    if (is_aggregate_kind(n) || n.is(Kind::WithinGroup)) found = Holds::Aggregate;
    return WalkStep::Continue;
  });
  return found;
}

bool plain_ungrouped(const ast::Select& s) {
  return !s.group_by && !s.having && !s.qualify && !s.windows && !s.distinct && !s.distinct_on &&
         !s.order_by && !s.limit && !s.offset && !s.fetch && !s.top && !s.into && !s.limit_by &&
         s.locks.empty() && !s.kind && !s.connect;
}

// The rewrite's query as a value: its one projection when it has no FROM
// (the rewrite already made it a scalar subquery), else the query itself in
// parentheses.
Expression as_value(Expression rewritten) {
  if (auto* s = rewritten.get_if<Kind::Select>()) {
    if (!s->from && s->joins.empty() && !s->with && s->expressions.size() == 1) {
      Expression only = std::move(s->expressions.front());
      if (auto* a = only.get_if<Kind::Alias>()) return Expression(std::move(a->this_));
      return only;
    }
  }
  Rec<Kind::Subquery> scalar;
  scalar.this_ = std::move(rewritten);
  return Expression::make<Kind::Subquery>(std::move(scalar));
}

}  // namespace

Result<std::optional<Expression>> split_percentile_projections(const Expression& node,
                                                               std::string_view target,
                                                               OnePercentileRewrite rewrite, Split when) {
  const auto* select = node.get_if<Kind::Select>();
  if (!select || select->expressions.size() < 2 || !plain_ungrouped(*select))
    return std::optional<Expression>();
  // Most queries project no percentile: they leave before any walk.
  bool any_percentile = false, any_other = false, any_aggregate = false;
  for (const Expression& p : select->expressions) {
    const bool percentile = is_within_group_percentile(value_of(p));
    any_percentile = any_percentile || percentile;
    any_other = any_other || !percentile;
  }
  if (!any_percentile || (when == Split::BesideOthers && !any_other)) return std::optional<Expression>();
  for (const Expression& p : select->expressions) {
    if (is_within_group_percentile(value_of(p))) continue;
    const Holds h = holds(p);
    if (h == Holds::Refused) return std::optional<Expression>();
    any_aggregate = any_aggregate || h == Holds::Aggregate;
  }

  // The copy each percentile is computed over: the query's sources and
  // WHERE, without its WITH (whose names the subquery still sees).
  Expression base = node;
  auto& base_select = base.get<Kind::Select>();
  base_select.with.reset();
  base_select.expressions.clear();

  Expression outer = node;
  auto& out = outer.get<Kind::Select>();
  for (Expression& p : out.expressions) {
    if (!is_within_group_percentile(value_of(p))) continue;
    Expression one = base;
    auto& one_select = one.get<Kind::Select>();
    one_select.expressions.push_back(Expression(value_of(p)));
    TW_TRY(Expression rewritten, rewrite(std::move(one), target));
    Expression value = as_value(std::move(rewritten));
    if (auto* a = p.get_if<Kind::Alias>()) {
      a->this_ = std::move(value);
    } else {
      p = std::move(value);
    }
  }
  if (!any_aggregate) {
    out.from.reset();
    out.joins.clear();
    out.where_clause.reset();
    out.lateral_views.clear();
  }
  return std::optional<Expression>(std::move(outer));
}

}  // namespace tarnwick
