// The parameterized aggregates NAME(params)(args) of the dialects that read
// them (ClickHouse), for a target that does not: quantile(level)(x), an
// approximate quantile of x whose level defaults to the median, is the
// APPROX_PERCENTILE(x, level) of the targets that have that aggregate, and
// is reported elsewhere; groupConcat goes on to its own rule.
#include <utility>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/context.h"
#include "normalization/features.h"
#include "normalization/scalar_rules.h"
#include "parser/core/features.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;

Result<Expression> quantile_node(Expression node, const NormalizationContext& c) {
  auto& q = node.get<K::CombinedParameterizedAgg>();
  if (q.expressions.size() != 1 || q.params.size() > 1) {
    return refuse("quantile(level)(x) of several levels or values", c.target);
  }
  if (!target_row(c).approx_percentile_of_one_level) return refuse("quantile(level)(x)", c.target);
  ast::ApproxPercentileFunc p;
  p.this_ = std::move(q.expressions[0]);
  p.percentile = q.params.empty() ? make_number_literal("0.5") : std::move(q.params[0]);
  return Expression::make<K::ApproxPercentile>(std::move(p));
}

}  // namespace

bool is_approximate_percentile(const Expression& node) {
  const auto* group = node.get_if<K::WithinGroup>();
  const auto* call = group ? group->this_.get_if<K::Function>() : nullptr;
  return call && (word_equal(call->name, "APPROXIMATE PERCENTILE_CONT") ||
                  word_equal(call->name, "APPROXIMATE PERCENTILE_DISC"));
}

Result<Expression> approximate_percentile_node(Expression node, const NormalizationContext& c) {
  auto& group = node.get<K::WithinGroup>();
  auto& call = group.this_.get<K::Function>();
  // One level over one key, upward: the order of the values a level counts
  // along; a key downward counts from the other end.
  if (!target_row(c).approx_percentile_of_one_level || call.args.size() != 1 || group.order_by.size() != 1 ||
      group.order_by[0].desc)
    return refuse("APPROXIMATE PERCENTILE_CONT and PERCENTILE_DISC", c.target);
  ast::ApproxPercentileFunc p;
  p.this_ = std::move(group.order_by[0].this_);
  p.percentile = std::move(call.args[0]);
  return Expression::make<K::ApproxPercentile>(std::move(p));
}

Result<Expression> parameterized_aggregate_node(Expression node, const NormalizationContext& c) {
  auto* agg = node.get_if<K::CombinedParameterizedAgg>();
  const auto* name = agg ? agg->this_.get_if<K::Identifier>() : nullptr;
  const bool kept = parser_features(c.target).parameterized_aggregates;
  if (name && !kept && parser_features(c.source).parameterized_aggregates &&
      word_equal(name->name, "QUANTILE")) {
    return quantile_node(std::move(node), c);
  }
  return grouped_concat_node(std::move(node), c);
}

}  // namespace tarnwick::scalar
