#include "tree/aggregate_kinds.h"

#include <array>
#include <cstddef>

namespace tarnwick {
namespace {

// The aggregate kinds, as data: one list, turned into a lookup table once at
// compile time.
constexpr Kind kAggregateKinds[] = {
    Kind::AggregateFunction,
    Kind::Count,
    Kind::Sum,
    Kind::Avg,
    Kind::Min,
    Kind::Max,
    Kind::GroupConcat,
    Kind::StringAgg,
    Kind::ListAgg,
    Kind::ArrayAgg,
    Kind::CountIf,
    Kind::SumIf,
    Kind::Stddev,
    Kind::StddevPop,
    Kind::StddevSamp,
    Kind::Variance,
    Kind::VarPop,
    Kind::VarSamp,
    Kind::Median,
    Kind::Mode,
    Kind::First,
    Kind::Last,
    Kind::AnyValue,
    Kind::ApproxDistinct,
    Kind::ApproxCountDistinct,
    Kind::ApproxPercentile,
    Kind::Percentile,
    Kind::LogicalAnd,
    Kind::LogicalOr,
    Kind::Skewness,
    Kind::ArrayConcatAgg,
    Kind::ArrayUniqueAgg,
    Kind::BoolXorAgg,
    Kind::PercentileCont,
    Kind::PercentileDisc,
    Kind::JsonArrayAgg,
    Kind::JsonObjectAgg,
    Kind::BitwiseAndAgg,
    Kind::BitwiseOrAgg,
    Kind::BitwiseXorAgg,
    Kind::ParameterizedAgg,
    Kind::ArgMax,
    Kind::ArgMin,
    Kind::ApproxTopK,
    Kind::ApproxTopKAccumulate,
    Kind::ApproxTopKCombine,
    Kind::ApproxTopSum,
    Kind::ApproxQuantiles,
    Kind::Minhash,
    Kind::Grouping,
    Kind::GroupingId,
    Kind::AnonymousAggFunc,
    Kind::CombinedAggFunc,
    Kind::CombinedParameterizedAgg,
    Kind::HashAgg,
    Kind::Hll,
    Kind::AIAgg,
    Kind::ObjectAgg,
    Kind::JSONObjectAgg,
    Kind::JSONBObjectAgg,
    Kind::JSONArrayAgg,
    Kind::Quantile,
    Kind::ApproxQuantile,
    Kind::RegrValx,
    Kind::RegrValy,
    Kind::RegrAvgy,
    Kind::RegrAvgx,
    Kind::RegrCount,
    Kind::RegrIntercept,
    Kind::RegrR2,
    Kind::RegrSxx,
    Kind::RegrSxy,
    Kind::RegrSyy,
    Kind::RegrSlope,
    Kind::Corr,
    Kind::CovarSamp,
    Kind::CovarPop,
};

constexpr std::array<bool, kKindCount> make_table() {
  std::array<bool, kKindCount> table{};
  for (Kind k : kAggregateKinds) table[static_cast<std::size_t>(k)] = true;
  return table;
}

constexpr std::array<bool, kKindCount> kIsAggregate = make_table();

constexpr KindSet make_set() {
  KindSet set;
  for (Kind k : kAggregateKinds) set.add(k);
  return set;
}

constexpr KindSet kAggregateSet = make_set();

}  // namespace

bool is_aggregate_kind(Kind kind) { return kIsAggregate[static_cast<std::size_t>(kind)]; }

KindSet aggregate_kind_set() { return kAggregateSet; }

}  // namespace tarnwick
