// Aggregate calls rewritten for the target dialect: the router picks one
// action for a node and `normalize_aggregate`
// carries it out. The rewrites keep what the aggregate computes: the NULL
// values it skips, the order it collects in, its separator, DISTINCT and
// FILTER clauses, and the type of its median.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

enum class AggregateAction : std::uint8_t {
  SnowflakeArrayAggWithinGroup,
  SnowflakeArrayAggDropNulls,
  ArrayAggSkippingNullsIgnoreNulls,
  ArrayAggNullElementsReported,
  AnyValueHavingToArgNull,
  ApproxQuantilesToList,
  StringAggForTarget,
  GroupConcatForTarget,
  ListAggForTarget,
  MaxByMinByForTarget,
  ArrayAggToCollectList,
  ArrayAggAsGroupConcat,
  CollectListFilterToDuckdb,
  ArrayAggIgnoreNullsToFilter,
  PercentileContToQuantileCont,
  CountDistinctTupleNullSafe,
  VarianceToVarSamp,
  StddevToStddevSamp,
  ApproxQuantileToApproxPercentile,
  BitwiseAggToSnowflake,
  AnyValueIgnoreNulls,
  FilterToIff,
  ApproxCountDistinctToApproxDistinct,
  CollectListToArrayAgg,
  CollectSetForTarget,
  PercentileForTarget,
  DuckdbQuantileForTarget,
  CorrNanToNull,
  FirstIgnoreNullsToAnyValue,
  FirstLastAsAnyValue,
  PercentileWithinGroupToApprox,
  UniqToApproxCountDistinct,
  AnyToAnyValue,
  SnowflakeMedianToClickhouse,
  BitwiseAggSigned,
  WindowOverSignedBitwise,
  NanWithoutVariance,
  WindowOverNanWithoutVariance,
  GroupListAsArrayAgg,
  SortedGroupListAsOrderedArrayAgg,
  GroupListLengthAsCardinality,
  ShapeMomentsAsAverages,
  ShapeMomentsKeepingNan,
  WindowOverShapeMoments,
  DuckdbQuantileAsDisc,
  GeometricMeanOfLogarithms,
  IfCombinatorAsCase,
  StringAggOfTextsOrderedAsTexts,
  EmptyCountAsRowCount,
};

// `node` rewritten by `action`. A node of a kind the action does not take
// comes back unchanged, except for the actions whose router never hands
// them another kind: for those it is an Internal error. Refusals (under
// strict) are Unsupported errors naming the target.
Result<Expression> normalize_aggregate(AggregateAction action, Expression node,
                                       const NormalizationContext& c);

// The action's name as `planned_stages` and messages spell it
// ("aggregate.filter_to_iff").
std::string_view aggregate_action_name(AggregateAction action);
// The number of aggregate actions.
std::size_t aggregate_action_count();

}  // namespace tarnwick
