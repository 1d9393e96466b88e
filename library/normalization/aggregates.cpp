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

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/action_rows.h"
#include "normalization/aggregate_actions.h"
#include "normalization/helpers.h"
#include "tree/build.h"
#include "tree/kind_set.h"

namespace tarnwick {

using K = Kind;

namespace {

using namespace aggregate;

// Carried by the first row alone. The other rows that take a WithinGroup node name no message, so
// for them a node of another kind is passed back unchanged instead of failing.
constexpr const char* kWithinGroupOnly =
    "internal error: entered unreachable code: action only triggered for WithinGroup expressions";
// Shared by the six rows that take kArrayAgg. ArrayAggToCollectList takes ArrayAgg nodes as well,
// but also AggregateFunction calls, and has no message: a node of a third kind passes through it
// unchanged.
constexpr const char* kArrayAggOnly =
    "internal error: entered unreachable code: action only triggered for ArrayAgg expressions";
// Set for DuckdbQuantileForTarget and for no other row of kAggregateCall, so the remaining actions
// on named aggregate calls let a node of another kind through without an error.
constexpr const char* kAggregateFunctionOnly =
    "internal error: entered unreachable code: action only triggered for AggregateFunction expressions";
constexpr const char* kMedianOnly =
    "internal error: entered unreachable code: action only triggered for Median expressions";

// Six rows share this set together with kArrayAggOnly, so widening it changes all six and makes
// their message untrue for the added kind.
constexpr KindSet kArrayAgg{K::ArrayAgg};
// An aggregate held under its name as a generic call. Aggregates with a kind of their own, such as
// Count or StringAgg, are outside this set even where their SQL looks much the same.
constexpr KindSet kAggregateCall{K::AggregateFunction};
// MAX_BY and MIN_BY reach their action from the table of plain calls as well as from the table of
// aggregate calls, so both node kinds have to be taken; with one missing, the calls held as the
// other would come back unrewritten.
constexpr KindSet kAnyCall{K::Function, K::AggregateFunction};
// UNIQ and ANY are routed from the plain call table, hence Function and not AggregateFunction.
constexpr KindSet kPlainCall{K::Function};

using A = AggregateAction;
// One row per action, in the order of `AggregateAction` (checked below): its
// name, its routine, the kinds it takes and, for the actions the router
// hands only those kinds, the Internal error of another kind.
constexpr auto kActions = std::to_array<norm::ActionRow<AggregateAction>>({
    {A::SnowflakeArrayAggWithinGroup, "aggregate.snowflake_array_agg_within_group",
     snowflake_array_agg_within_group, KindSet{K::WithinGroup}, kWithinGroupOnly},
    {A::SnowflakeArrayAggDropNulls, "aggregate.snowflake_array_agg_drop_nulls",
     snowflake_array_agg_drop_nulls, kArrayAgg, kArrayAggOnly},
    {A::ArrayAggSkippingNullsIgnoreNulls, "aggregate.array_agg_skipping_nulls_ignore_nulls",
     array_agg_skipping_nulls_ignore_nulls, kArrayAgg, kArrayAggOnly},
    {A::ArrayAggNullElementsReported, "aggregate.array_agg_null_elements_reported",
     array_agg_null_elements_reported, kArrayAgg, kArrayAggOnly},
    {A::AnyValueHavingToArgNull, "aggregate.any_value_having_to_arg_null", any_value_having_to_arg_null,
     KindSet{K::AnyValue}},
    {A::ApproxQuantilesToList, "aggregate.approx_quantiles_to_list", approx_quantiles_to_list,
     kAggregateCall},
    {A::StringAggForTarget, "aggregate.string_agg_for_target", string_agg_for_target,
     KindSet{K::StringAgg, K::WithinGroup}},
    {A::GroupConcatForTarget, "aggregate.group_concat_for_target", group_concat_for_target,
     KindSet{K::GroupConcat}},
    {A::ListAggForTarget, "aggregate.list_agg_for_target", list_agg_for_target, KindSet{K::ListAgg}},
    {A::MaxByMinByForTarget, "aggregate.max_by_min_by_for_target", max_by_min_by_for_target, kAnyCall},
    {A::ArrayAggToCollectList, "aggregate.array_agg_to_collect_list", array_agg_to_collect_list,
     KindSet{K::ArrayAgg, K::AggregateFunction}},
    {A::ArrayAggAsGroupConcat, "aggregate.array_agg_as_group_concat", array_agg_as_group_concat, kArrayAgg,
     kArrayAggOnly},
    {A::CollectListFilterToDuckdb, "aggregate.collect_list_filter_to_duckdb", collect_list_filter_to_duckdb,
     kArrayAgg, kArrayAggOnly},
    {A::ArrayAggIgnoreNullsToFilter, "aggregate.array_agg_ignore_nulls_to_filter",
     array_agg_ignore_nulls_to_filter, kArrayAgg, kArrayAggOnly},
    {A::PercentileContToQuantileCont, "aggregate.percentile_cont_to_quantile_cont",
     percentile_cont_to_quantile_cont, kAggregateCall},
    {A::CountDistinctTupleNullSafe, "aggregate.count_distinct_tuple_null_safe",
     count_distinct_tuple_null_safe, KindSet{K::Count}},
    {A::VarianceToVarSamp, "aggregate.variance_to_var_samp", variance_to_var_samp, KindSet{K::Variance}},
    {A::StddevToStddevSamp, "aggregate.stddev_to_stddev_samp", stddev_to_stddev_samp, KindSet{K::Stddev}},
    {A::ApproxQuantileToApproxPercentile, "aggregate.approx_quantile_to_approx_percentile",
     approx_quantile_to_approx_percentile, KindSet{K::ApproxQuantile}},
    {A::BitwiseAggToSnowflake, "aggregate.bitwise_agg_to_snowflake", bitwise_agg_to_snowflake,
     KindSet{K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg}},
    {A::AnyValueIgnoreNulls, "aggregate.any_value_ignore_nulls", any_value_ignore_nulls,
     KindSet{K::AnyValue}},
    // Any kind: the action itself finds where the aggregate's value sits.
    {A::FilterToIff, "aggregate.filter_to_iff", filter_to_iff},
    {A::ApproxCountDistinctToApproxDistinct, "aggregate.approx_count_distinct_to_approx_distinct",
     approx_count_distinct_to_approx_distinct, KindSet{K::ApproxCountDistinct}},
    {A::CollectListToArrayAgg, "aggregate.collect_list_to_array_agg", collect_list_to_array_agg,
     kAggregateCall},
    {A::CollectSetForTarget, "aggregate.collect_set_for_target", collect_set_for_target, kAggregateCall},
    {A::PercentileForTarget, "aggregate.percentile_for_target", percentile_for_target, kAggregateCall},
    {A::DuckdbQuantileForTarget, "aggregate.duckdb_quantile_for_target", duckdb_quantile_for_target,
     kAggregateCall, kAggregateFunctionOnly},
    {A::CorrNanToNull, "aggregate.corr_nan_to_null", corr_nan_to_null},
    {A::FirstIgnoreNullsToAnyValue, "aggregate.first_ignore_nulls_to_any_value",
     first_ignore_nulls_to_any_value, KindSet{K::First}},
    {A::FirstLastAsAnyValue, "aggregate.first_last_as_any_value", first_last_as_any_value,
     KindSet{K::First, K::Last}},
    {A::PercentileWithinGroupToApprox, "aggregate.percentile_within_group_to_approx",
     percentile_within_group_to_approx, KindSet{K::WithinGroup}},
    {A::UniqToApproxCountDistinct, "aggregate.uniq_to_approx_count_distinct", uniq_to_approx_count_distinct,
     kPlainCall},
    {A::AnyToAnyValue, "aggregate.any_to_any_value", any_to_any_value, kPlainCall},
    {A::SnowflakeMedianToClickhouse, "aggregate.snowflake_median_to_clickhouse",
     snowflake_median_to_clickhouse, KindSet{K::Median}, kMedianOnly},
    {A::BitwiseAggSigned, "aggregate.bitwise_agg_signed", bitwise_agg_signed,
     KindSet{K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg}},
    {A::WindowOverSignedBitwise, "aggregate.window_over_signed_bitwise", window_over_signed_bitwise,
     KindSet{K::WindowFunction}},
    {A::NanWithoutVariance, "aggregate.nan_without_variance", nan_without_variance, kAggregateCall},
    {A::WindowOverNanWithoutVariance, "aggregate.window_over_nan_without_variance",
     window_over_nan_without_variance, KindSet{K::WindowFunction}},
    {A::GroupListAsArrayAgg, "aggregate.group_list_as_array_agg", group_list_as_array_agg, kAggregateCall},
    {A::SortedGroupListAsOrderedArrayAgg, "aggregate.sorted_group_list_as_ordered_array_agg",
     sorted_group_list_as_ordered_array_agg, KindSet{K::Function, K::SortArray, K::ArraySort}},
    {A::GroupListLengthAsCardinality, "aggregate.group_list_length_as_cardinality",
     group_list_length_as_cardinality, KindSet{K::Length}},
    {A::ShapeMomentsAsAverages, "aggregate.shape_moments_as_averages", shape_moments_as_averages,
     kAggregateCall},
    {A::ShapeMomentsKeepingNan, "aggregate.shape_moments_keeping_nan", shape_moments_keeping_nan,
     kAggregateCall},
    {A::WindowOverShapeMoments, "aggregate.window_over_shape_moments", window_over_shape_moments,
     KindSet{K::WindowFunction}},
    {A::DuckdbQuantileAsDisc, "aggregate.duckdb_quantile_as_disc", duckdb_quantile_as_disc, kAggregateCall},
    {A::GeometricMeanOfLogarithms, "aggregate.geometric_mean_of_logarithms", geometric_mean_of_logarithms,
     kAggregateCall},
    {A::IfCombinatorAsCase, "aggregate.if_combinator_as_case", if_combinator_as_case,
     KindSet{K::Function, K::AggregateFunction, K::CombinedAggFunc}},
    {A::StringAggOfTextsOrderedAsTexts, "aggregate.string_agg_of_texts_ordered_as_texts",
     string_agg_of_texts_ordered_as_texts, KindSet{K::StringAgg}},
    {A::EmptyCountAsRowCount, "aggregate.empty_count_as_row_count", empty_count_as_row_count,
     KindSet{K::Count}},
});

// Fails the build when the rows and the enumerators of AggregateAction are in different orders. A
// new action therefore needs its enumerator and its row at the same place; without this check a
// shifted row could pair an action with the routine of its neighbour.
static_assert(norm::actions_in_order(kActions));

}  // namespace

Result<Expression> normalize_aggregate(AggregateAction action, Expression node,
                                       const NormalizationContext& c) {
  // Ownership of the node moves into the runner, which checks its kind against the row before the
  // routine sees it. The caller gets a node back through the Result, rewritten or not, and must
  // not go on using the one it passed.
  return norm::run_action(kActions, action, std::move(node), c);
}

std::string_view aggregate_action_name(AggregateAction action) { return norm::action_name(kActions, action); }

std::size_t aggregate_action_count() { return kActions.size(); }

namespace aggregate {

// Builds the test around a copy, since x is borrowed and stays with the caller. Copying can fail,
// and TW_TRY then hands the error on before a node is built.
Result<Expression> not_null_filter(const Expression& x, bool postfix, const NormalizationContext& c) {
  TW_TRY(Expression copy, c.copy(x));
  ast::IsNull is_null;
  is_null.this_ = std::move(copy);
  // The node is IS NULL by kind; this flag turns the test round.
  is_null.not_ = true;
  is_null.postfix_form = postfix;
  return Expression::make<K::IsNull>(std::move(is_null));
}

// Joins the NULL test to a filter the aggregate may already have. With none the result is x IS NOT
// NULL; with a > 1 it is a > 1 AND x IS NOT NULL, so rows the source filtered out stay out.
Result<Expression> filter_skipping_nulls(std::optional<Expression> own, const Expression& x, bool postfix,
                                         const NormalizationContext& c) {
  TW_TRY(Expression not_null, not_null_filter(x, postfix, c));
  if (!own) return not_null;
  // c1 OR c2 keeps its grouping under the added AND.
  Expression condition = own->is(K::Or) ? make_paren(std::move(*own)) : std::move(*own);
  return make_and(std::move(condition), std::move(not_null));
}

// Writes out a NULL order for descending keys that state none, changing the keys in place.
// Ascending keys and keys whose nulls_first is already set are left alone: ORDER BY a DESC, b
// becomes a DESC NULLS FIRST, b.
void make_desc_nulls_first(std::vector<ast::Ordered>& keys) {
  for (ast::Ordered& key : keys) {
    if (key.desc && !key.nulls_first) key.nulls_first = true;
  }
}

void keep_first_two_arguments(std::vector<Expression>& args) {
  // The size test is needed because begin() + 2 lies past the end of shorter lists. Four arguments
  // shrink to the first two; two, one or none are kept as they are.
  if (args.size() > 2) args.erase(args.begin() + 2, args.end());
}

// A bare comma without a space. Each call makes a new node, so the caller can move it into its
// tree.
Expression default_separator() { return make_string_literal(","); }

// Starts a call from nothing but a name and arguments. Clauses of the call being replaced, its
// FILTER for one, are not carried over, so a caller that has to keep them sets them on the result.
Expression fresh_aggregate(std::string_view name, std::vector<Expression> args) {
  ast::AggregateFunction f;
  f.name = std::string(name);
  f.args = std::move(args);
  return Expression::make<K::AggregateFunction>(std::move(f));
}

}  // namespace aggregate

}  // namespace tarnwick
