// FILTER (WHERE c) for Snowflake, which has no such clause: the condition
// moves into the aggregated value, AGG(IFF(c, x, NULL)), which aggregates
// the same rows because the aggregates skip NULL values; COUNT(*) becomes
// COUNT_IF(c), and an ordered ARRAY_AGG writes its ordering as WITHIN GROUP.
#include <optional>
#include <utility>
#include <vector>

#include "expressions/kind_traits.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/aggregate_actions.h"
#include "normalization/helpers.h"
#include "normalization/scalar_builders.h"
#include "tree/kind_family_set.h"
#include "tree/kind_set.h"

namespace tarnwick::aggregate {

using K = Kind;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

// The one-value aggregates whose value is the `this` of their record.
constexpr KindSet kValueAggregates = kind_set_of(is_value_aggregate_kind);

// The node's FILTER slot; nullptr for a kind without one here.
std::optional<Expression>* filter_slot(Expression& node) {
  if (auto* f = node.get_if<K::AggregateFunction>()) return &f->filter;
  if (auto* count = node.get_if<K::Count>()) return &count->filter;
  if (kValueAggregates.has(node.kind())) return &shared_record<ast::AggFunc>(node).filter;
  return nullptr;
}

Expression count_if(Expression condition) {
  ast::AggFunc a;
  a.this_ = std::move(condition);
  return Expression::make<K::CountIf>(std::move(a));
}

}  // namespace

Result<Expression> filter_to_iff(Expression node, const NormalizationContext&) {
  std::optional<Expression>* slot = filter_slot(node);
  if (!slot || !*slot) return node;
  Expression condition = std::move(**slot);
  slot->reset();
  if (auto* w = condition.get_if<K::Where>()) condition = Expression(std::move(w->this_));
  if (auto* is_null = condition.get_if<K::IsNull>(); is_null && is_null->not_) is_null->postfix_form = true;

  if (auto* f = node.get_if<K::AggregateFunction>()) {
    if (!f->args.empty()) f->args.front() = iff_else_null(std::move(f->args.front()), std::move(condition));
    return node;
  }
  if (auto* count = node.get_if<K::Count>()) {
    if (count->star || (count->this_ && count->this_->is(K::Star))) return count_if(std::move(condition));
    if (count->this_) count->this_ = iff_else_null(std::move(*count->this_), std::move(condition));
    return node;
  }
  auto& a = shared_record<ast::AggFunc>(node);
  a.this_ = iff_else_null(std::move(a.this_), std::move(condition));
  if (!node.is(K::ArrayAgg) || a.order_by.empty()) return node;
  Rec<K::WithinGroup> w;
  w.order_by = std::move(a.order_by);
  a.order_by.clear();
  w.this_ = std::move(node);
  return Expression::make<K::WithinGroup>(std::move(w));
}

}  // namespace tarnwick::aggregate
