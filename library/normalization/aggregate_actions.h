// What the aggregate action files share: the action signature, the
// building blocks several families use, and the actions each family file
// defines (the table in aggregates.cpp picks one by its code).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/ordering.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/context.h"

namespace tarnwick::aggregate {

using Action = Result<Expression> (*)(Expression node, const NormalizationContext& c);

// x IS NOT NULL over a copy of `x`; `postfix` records the written form.
Result<Expression> not_null_filter(const Expression& x, bool postfix, const NormalizationContext& c);
// The FILTER an aggregate keeps when its NULL values must be skipped too:
// `own` AND x IS NOT NULL, or x IS NOT NULL alone when it had none.
Result<Expression> filter_skipping_nulls(std::optional<Expression> own, const Expression& x, bool postfix,
                                         const NormalizationContext& c);
// Every DESC key without a NULLS placement gets NULLS FIRST.
void make_desc_nulls_first(std::vector<ast::Ordered>& keys);
// Drops every argument after the second.
void keep_first_two_arguments(std::vector<Expression>& args);
// The "," separator of a GROUP_CONCAT written without one.
Expression default_separator();
// A generic aggregate call with only its name and arguments set.
Expression fresh_aggregate(std::string_view name, std::vector<Expression> args);

// ------------------------------------------------------------ arrays and lists
Result<Expression> snowflake_array_agg_within_group(Expression, const NormalizationContext&);
Result<Expression> snowflake_array_agg_drop_nulls(Expression, const NormalizationContext&);
Result<Expression> array_agg_skipping_nulls_ignore_nulls(Expression, const NormalizationContext&);
Result<Expression> array_agg_null_elements_reported(Expression, const NormalizationContext&);
Result<Expression> array_agg_to_collect_list(Expression, const NormalizationContext&);
Result<Expression> array_agg_as_group_concat(Expression, const NormalizationContext&);
Result<Expression> collect_list_filter_to_duckdb(Expression, const NormalizationContext&);
Result<Expression> array_agg_ignore_nulls_to_filter(Expression, const NormalizationContext&);
// DuckDB's list of a group for PostgreSQL (aggregate_arrays): LIST as
// ARRAY_AGG, a sorted one as ARRAY_AGG in its own order, its length as
// CARDINALITY.
Result<Expression> group_list_as_array_agg(Expression, const NormalizationContext&);
Result<Expression> sorted_group_list_as_ordered_array_agg(Expression, const NormalizationContext&);
Result<Expression> group_list_length_as_cardinality(Expression, const NormalizationContext&);
// The list a sort with no options of its own (ascending, NULLs last) sorts,
// when that list is a group's of one value, in no order and without a
// limit; none otherwise.
Expression* sorted_group_list(Expression& node);
// Whether `e` is a list aggregate call (LIST, or ARRAY_AGG as LIST becomes).
bool is_group_list(const Expression& e);
// Whether `e` is such a call of one value, in no order and without a limit.
bool is_plain_group_list(const Expression& e);
Result<Expression> collect_list_to_array_agg(Expression, const NormalizationContext&);
Result<Expression> collect_set_for_target(Expression, const NormalizationContext&);

// ------------------------------------------------------------ string aggregation
Result<Expression> string_agg_for_target(Expression, const NormalizationContext&);
Result<Expression> group_concat_for_target(Expression, const NormalizationContext&);
Result<Expression> list_agg_for_target(Expression, const NormalizationContext&);

// ------------------------------------------------------------ percentiles, quantiles, median
Result<Expression> approx_quantiles_to_list(Expression, const NormalizationContext&);
Result<Expression> percentile_cont_to_quantile_cont(Expression, const NormalizationContext&);
Result<Expression> approx_quantile_to_approx_percentile(Expression, const NormalizationContext&);
Result<Expression> percentile_for_target(Expression, const NormalizationContext&);
Result<Expression> duckdb_quantile_for_target(Expression, const NormalizationContext&);
Result<Expression> duckdb_quantile_as_disc(Expression, const NormalizationContext&);
Result<Expression> percentile_within_group_to_approx(Expression, const NormalizationContext&);
Result<Expression> snowflake_median_to_clickhouse(Expression, const NormalizationContext&);

// ------------------------------------------------------------ value picking, counts, statistics
Result<Expression> any_value_having_to_arg_null(Expression, const NormalizationContext&);
Result<Expression> max_by_min_by_for_target(Expression, const NormalizationContext&);
Result<Expression> count_distinct_tuple_null_safe(Expression, const NormalizationContext&);
Result<Expression> empty_count_as_row_count(Expression, const NormalizationContext&);
Result<Expression> variance_to_var_samp(Expression, const NormalizationContext&);
Result<Expression> stddev_to_stddev_samp(Expression, const NormalizationContext&);
Result<Expression> bitwise_agg_to_snowflake(Expression, const NormalizationContext&);
Result<Expression> bitwise_agg_signed(Expression, const NormalizationContext&);
Result<Expression> window_over_signed_bitwise(Expression, const NormalizationContext&);
// Whether `e` is the form bitwise_agg_signed writes.
bool is_signed_bitwise_form(const Expression& e);
Result<Expression> any_value_ignore_nulls(Expression, const NormalizationContext&);
Result<Expression> approx_count_distinct_to_approx_distinct(Expression, const NormalizationContext&);
Result<Expression> corr_nan_to_null(Expression, const NormalizationContext&);
// DuckDB's CORR and REGR_SLOPE for a target that gives NULL where DuckDB
// gives NaN (rows without variance), and that form under a window.
Result<Expression> nan_without_variance(Expression, const NormalizationContext&);
Result<Expression> window_over_nan_without_variance(Expression, const NormalizationContext&);
// Whether `e` is the form nan_without_variance writes.
bool is_nan_without_variance_form(const Expression& e);
Result<Expression> first_ignore_nulls_to_any_value(Expression, const NormalizationContext&);
// FIRST(x) / LAST(x) as an aggregate: the value of some row of the group,
// which is what the order-free call gives.
Result<Expression> first_last_as_any_value(Expression, const NormalizationContext&);
Result<Expression> uniq_to_approx_count_distinct(Expression, const NormalizationContext&);
// DuckDB's SKEWNESS, KURTOSIS and KURTOSIS_POP from the averages of the
// operand's powers (aggregate_moments): a SKEWNESS without spread NULL, or
// NaN for the target that has it; that form under a window.
Result<Expression> shape_moments_as_averages(Expression, const NormalizationContext&);
Result<Expression> shape_moments_keeping_nan(Expression, const NormalizationContext&);
Result<Expression> window_over_shape_moments(Expression, const NormalizationContext&);
// DuckDB's GEOMEAN as EXP(AVG(LN(x))) over positive values (aggregate_moments).
Result<Expression> geometric_mean_of_logarithms(Expression, const NormalizationContext&);
// Whether `e` is the form shape_moments_* or geometric_mean_* writes.
bool is_shape_moments_form(const Expression& e);
Result<Expression> any_to_any_value(Expression, const NormalizationContext&);
// ClickHouse's countIf(x, c), sumIf, avgIf, minIf and maxIf as the
// aggregate of CASE WHEN c THEN x END (aggregate_values).
Result<Expression> if_combinator_as_case(Expression, const NormalizationContext&);

// A STRING_AGG of the source's texts ordered by its value itself, for a
// target that joins a list it sorts as texts: the value and its key held as
// casts to a text (aggregate_strings).
Result<Expression> string_agg_of_texts_ordered_as_texts(Expression, const NormalizationContext&);

// ------------------------------------------------------------ FILTER for Snowflake
Result<Expression> filter_to_iff(Expression, const NormalizationContext&);

}  // namespace tarnwick::aggregate
