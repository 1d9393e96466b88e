// The aggregate actions as one table, in code order: the node kinds each
// action takes, what a node of another kind means (a broken invariant of
// the router for the actions that say so, else the node comes back
// unchanged) and the routine that carries the action out.
#include "normalization/aggregates.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/statements_operators_clauses.h"
#include "normalization/aggregate_actions.h"
#include "normalization/helpers.h"
#include "tree/build.h"
#include "tree/kind_set.h"

namespace tarnwick {

using K = Kind;

namespace {

using namespace aggregate;

struct ActionRow {
  AggregateAction action;
  std::string_view name;
  // The kinds the action takes; empty: any node.
  KindSet kinds;
  // The Internal error for a node of another kind; nullptr: it comes back unchanged.
  const char* invariant;
  Action run;
};

constexpr const char* kWithinGroupOnly =
    "internal error: entered unreachable code: action only triggered for WithinGroup expressions";
constexpr const char* kArrayAggOnly =
    "internal error: entered unreachable code: action only triggered for ArrayAgg expressions";
constexpr const char* kAggregateFunctionOnly =
    "internal error: entered unreachable code: action only triggered for AggregateFunction expressions";
constexpr const char* kMedianOnly =
    "internal error: entered unreachable code: action only triggered for Median expressions";

constexpr KindSet kArrayAgg{K::ArrayAgg};
constexpr KindSet kAggregateCall{K::AggregateFunction};
constexpr KindSet kAnyCall{K::Function, K::AggregateFunction};
constexpr KindSet kPlainCall{K::Function};

using A = AggregateAction;
constexpr std::array kActions{
    ActionRow{A::SnowflakeArrayAggWithinGroup, "aggregate.snowflake_array_agg_within_group",
              KindSet{K::WithinGroup}, kWithinGroupOnly, snowflake_array_agg_within_group},
    ActionRow{A::SnowflakeArrayAggDropNulls, "aggregate.snowflake_array_agg_drop_nulls", kArrayAgg,
              kArrayAggOnly, snowflake_array_agg_drop_nulls},
    ActionRow{A::AnyValueHavingToArgNull, "aggregate.any_value_having_to_arg_null", KindSet{K::AnyValue},
              nullptr, any_value_having_to_arg_null},
    ActionRow{A::ApproxQuantilesToList, "aggregate.approx_quantiles_to_list", kAggregateCall, nullptr,
              approx_quantiles_to_list},
    ActionRow{A::StringAggForTarget, "aggregate.string_agg_for_target", KindSet{K::StringAgg, K::WithinGroup},
              nullptr, string_agg_for_target},
    ActionRow{A::GroupConcatForTarget, "aggregate.group_concat_for_target", KindSet{K::GroupConcat}, nullptr,
              group_concat_for_target},
    ActionRow{A::MaxByMinByForTarget, "aggregate.max_by_min_by_for_target", kAnyCall, nullptr,
              max_by_min_by_for_target},
    ActionRow{A::ArrayAggToCollectList, "aggregate.array_agg_to_collect_list",
              KindSet{K::ArrayAgg, K::AggregateFunction}, nullptr, array_agg_to_collect_list},
    ActionRow{A::ArrayAggAsGroupConcat, "aggregate.array_agg_as_group_concat", kArrayAgg, kArrayAggOnly,
              array_agg_as_group_concat},
    ActionRow{A::CollectListFilterToDuckdb, "aggregate.collect_list_filter_to_duckdb", kArrayAgg,
              kArrayAggOnly, collect_list_filter_to_duckdb},
    ActionRow{A::ArrayAggIgnoreNullsToFilter, "aggregate.array_agg_ignore_nulls_to_filter", kArrayAgg,
              kArrayAggOnly, array_agg_ignore_nulls_to_filter},
    ActionRow{A::PercentileContToQuantileCont, "aggregate.percentile_cont_to_quantile_cont", kAggregateCall,
              nullptr, percentile_cont_to_quantile_cont},
    ActionRow{A::CountDistinctTupleNullSafe, "aggregate.count_distinct_tuple_null_safe", KindSet{K::Count},
              nullptr, count_distinct_tuple_null_safe},
    ActionRow{A::VarianceToVarSamp, "aggregate.variance_to_var_samp", KindSet{K::Variance}, nullptr,
              variance_to_var_samp},
    ActionRow{A::StddevToStddevSamp, "aggregate.stddev_to_stddev_samp", KindSet{K::Stddev}, nullptr,
              stddev_to_stddev_samp},
    ActionRow{A::ApproxQuantileToApproxPercentile, "aggregate.approx_quantile_to_approx_percentile",
              KindSet{K::ApproxQuantile}, nullptr, approx_quantile_to_approx_percentile},
    ActionRow{A::BitwiseAggToSnowflake, "aggregate.bitwise_agg_to_snowflake",
              KindSet{K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg}, nullptr,
              bitwise_agg_to_snowflake},
    ActionRow{A::AnyValueIgnoreNulls, "aggregate.any_value_ignore_nulls", KindSet{K::AnyValue}, nullptr,
              any_value_ignore_nulls},
    // Any kind: the action itself finds where the aggregate's value sits.
    ActionRow{A::FilterToIff, "aggregate.filter_to_iff", KindSet{}, nullptr, filter_to_iff},
    ActionRow{A::ApproxCountDistinctToApproxDistinct, "aggregate.approx_count_distinct_to_approx_distinct",
              KindSet{K::ApproxCountDistinct}, nullptr, approx_count_distinct_to_approx_distinct},
    ActionRow{A::CollectListToArrayAgg, "aggregate.collect_list_to_array_agg", kAggregateCall, nullptr,
              collect_list_to_array_agg},
    ActionRow{A::CollectSetForTarget, "aggregate.collect_set_for_target", kAggregateCall, nullptr,
              collect_set_for_target},
    ActionRow{A::PercentileForTarget, "aggregate.percentile_for_target", kAggregateCall, nullptr,
              percentile_for_target},
    ActionRow{A::DuckdbQuantileForTarget, "aggregate.duckdb_quantile_for_target", kAggregateCall,
              kAggregateFunctionOnly, duckdb_quantile_for_target},
    ActionRow{A::CorrNanToNull, "aggregate.corr_nan_to_null", KindSet{}, nullptr, corr_nan_to_null},
    ActionRow{A::FirstIgnoreNullsToAnyValue, "aggregate.first_ignore_nulls_to_any_value", KindSet{K::First},
              nullptr, first_ignore_nulls_to_any_value},
    ActionRow{A::PercentileWithinGroupToApprox, "aggregate.percentile_within_group_to_approx",
              KindSet{K::WithinGroup}, nullptr, percentile_within_group_to_approx},
    ActionRow{A::UniqToApproxCountDistinct, "aggregate.uniq_to_approx_count_distinct", kPlainCall, nullptr,
              uniq_to_approx_count_distinct},
    ActionRow{A::AnyToAnyValue, "aggregate.any_to_any_value", kPlainCall, nullptr, any_to_any_value},
    ActionRow{A::SnowflakeMedianToClickhouse, "aggregate.snowflake_median_to_clickhouse", KindSet{K::Median},
              kMedianOnly, snowflake_median_to_clickhouse},
    ActionRow{A::BitwiseAggSigned, "aggregate.bitwise_agg_signed",
              KindSet{K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg}, nullptr, bitwise_agg_signed},
    ActionRow{A::WindowOverSignedBitwise, "aggregate.window_over_signed_bitwise", KindSet{K::WindowFunction},
              nullptr, window_over_signed_bitwise},
};

// The table is indexed by code - 1: each row must sit at its own code.
constexpr bool rows_in_code_order() {
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    if (static_cast<std::size_t>(kActions[i].action) != i + 1) return false;
  }
  return true;
}
static_assert(rows_in_code_order());

}  // namespace

Result<Expression> normalize_aggregate(AggregateAction action, Expression node,
                                       const NormalizationContext& c) {
  const auto index = static_cast<std::size_t>(action);
  if (index == 0 || index > kActions.size()) return node;
  const ActionRow& row = kActions[index - 1];
  if (!row.kinds.empty() && !row.kinds.has(node.kind())) {
    if (row.invariant) return Error::internal(row.invariant);
    return node;
  }
  return row.run(std::move(node), c);
}

std::string_view aggregate_action_name(AggregateAction action) {
  const auto index = static_cast<std::size_t>(action);
  return index == 0 || index > kActions.size() ? std::string_view() : kActions[index - 1].name;
}

std::size_t aggregate_action_count() { return kActions.size(); }

namespace aggregate {

Result<Expression> not_null_filter(const Expression& x, bool postfix, const NormalizationContext& c) {
  TW_TRY(Expression copy, c.copy(x));
  ast::IsNull is_null;
  is_null.this_ = std::move(copy);
  is_null.not_ = true;
  is_null.postfix_form = postfix;
  return Expression::make<K::IsNull>(std::move(is_null));
}

Result<Expression> filter_skipping_nulls(std::optional<Expression> own, const Expression& x, bool postfix,
                                         const NormalizationContext& c) {
  TW_TRY(Expression not_null, not_null_filter(x, postfix, c));
  if (!own) return not_null;
  // c1 OR c2 keeps its grouping under the added AND.
  Expression condition = own->is(K::Or) ? make_paren(std::move(*own)) : std::move(*own);
  return make_and(std::move(condition), std::move(not_null));
}

void make_desc_nulls_first(std::vector<ast::Ordered>& keys) {
  for (ast::Ordered& key : keys) {
    if (key.desc && !key.nulls_first) key.nulls_first = true;
  }
}

void keep_first_two_arguments(std::vector<Expression>& args) {
  if (args.size() > 2) args.erase(args.begin() + 2, args.end());
}

Expression default_separator() { return make_string_literal(","); }

Expression fresh_aggregate(std::string_view name, std::vector<Expression> args) {
  ast::AggregateFunction f;
  f.name = std::string(name);
  f.args = std::move(args);
  return Expression::make<K::AggregateFunction>(std::move(f));
}

}  // namespace aggregate

}  // namespace tarnwick
