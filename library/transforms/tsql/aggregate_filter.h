// FILTER (WHERE c) of aggregate calls moved into the aggregate's argument,
// for targets without FILTER: agg(x) FILTER (WHERE c) becomes
// agg(CASE WHEN c THEN x END), COUNT(*) FILTER (WHERE c) becomes
// COUNT(CASE WHEN c THEN 1 END). Rows failing c contribute NULL, which every
// aggregate ignores.
#pragma once

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The engine callback: an aggregate with a FILTER of its own, or a Filter
// node around an aggregate, comes back with the condition inside. Fails
// only with the error of the nested run over a WITHIN GROUP's aggregate.
Result<Expression> aggregate_filter_to_case_callback(Expression node);
// Whether `node` is one of the aggregates of a single argument (SUM, AVG,
// MIN, MAX, ...) that the callback hands back as it came: one without FILTER.
bool unfiltered_single_argument_aggregate(Expression& node);

// The same for the targets whose rewrite must stay exact: only the
// aggregates that skip NULL arguments (COUNT, SUM, AVG, MIN, MAX, the
// deviations and variances, the string aggregates, the bitwise and logical
// folds, and the percentiles, whose sort key takes the condition) take the
// condition; any other aggregate keeps its FILTER, for the target check to
// report. Never fails.
Result<Expression> null_skipping_aggregate_filter_to_case_callback(Expression node);

// The condition pushed into `aggregate`; an aggregate that cannot take it
// comes back as Filter{aggregate, condition}. Never fails.
Expression push_filter_into_aggregate(Expression aggregate, Expression condition);
// The same for a generic aggregate call, in place.
void push_filter_into_aggregate_function(ast::AggregateFunction& function, Expression condition);

// The kinds the callback looks at.
inline constexpr KindSet kAggregateFilterKinds{Kind::AggregateFunction,
                                               Kind::Count,
                                               Kind::CountIf,
                                               Kind::WithinGroup,
                                               Kind::Filter,
                                               Kind::Sum,
                                               Kind::Avg,
                                               Kind::Min,
                                               Kind::Max,
                                               Kind::ArrayAgg,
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
                                               Kind::LogicalAnd,
                                               Kind::LogicalOr,
                                               Kind::Skewness,
                                               Kind::ArrayConcatAgg,
                                               Kind::ArrayUniqueAgg,
                                               Kind::BoolXorAgg,
                                               Kind::BitwiseAndAgg,
                                               Kind::BitwiseOrAgg,
                                               Kind::BitwiseXorAgg,
                                               Kind::GroupConcat,
                                               Kind::StringAgg,
                                               Kind::ListAgg};

}  // namespace tarnwick
