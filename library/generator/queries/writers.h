// The node kinds the query area writes (see generator/core/writer.h):
// queries and set operations, FROM items and joins, the clauses, ordering
// and windows, sampling and the string aggregates.
#pragma once

#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/writer.h"
#include "generator/queries/queries.h"

namespace tarnwick {

// Binds node kinds to the functions that write them, one line per kind. TW_WRITER opens each
// definition and must supply the g and n that the bodies pass on; the work itself happens in the
// generate_ functions. Where several kinds share a function, the line adds what tells them apart:
// a Kind, a keyword or a flag. The definitions are inline because the header may be included by
// more than one source file, which would otherwise define the same function twice.
inline TW_WRITER(Select) { return generate_select(g, n); }
// The three set operators share one function, and the Kind argument tells it which one it is
// writing. The constant must match the kind in the macro, since the compiler would accept a
// mismatch.
inline TW_WRITER(Union) { return generate_set_operation_node(g, Kind::Union, n); }
inline TW_WRITER(Intersect) { return generate_set_operation_node(g, Kind::Intersect, n); }
inline TW_WRITER(Except) { return generate_set_operation_node(g, Kind::Except, n); }
// The keyword is passed as finished text, so GROUPING SETS travels as one string with its space.
// The same holds for the other lines here that pass a keyword.
inline TW_WRITER(Cube) { return generate_grouping_construct(g, "CUBE", n); }
inline TW_WRITER(Rollup) { return generate_grouping_construct(g, "ROLLUP", n); }
inline TW_WRITER(GroupingSets) { return generate_grouping_construct(g, "GROUPING SETS", n); }
// LIKE and ILIKE differ here only in the keyword; the closing flag is false for both.
inline TW_WRITER(Like) { return generate_like(g, "LIKE", n, false); }
inline TW_WRITER(ILike) { return generate_like(g, "ILIKE", n, false); }
// The flag marks the negated form: false for NullSafeEq, true for NullSafeNeq. Exchanging them
// would invert the comparison in the generated SQL.
inline TW_WRITER(NullSafeEq) { return generate_null_safe(g, n, false); }
inline TW_WRITER(NullSafeNeq) { return generate_null_safe(g, n, true); }
inline TW_WRITER(FirstValue) { return generate_value_function(g, "FIRST_VALUE", n); }
inline TW_WRITER(LastValue) { return generate_value_function(g, "LAST_VALUE", n); }
// This kind and AnalyzeWith hand over just their expressions rather than the node, so one function
// serves both. Other fields of these nodes do not reach it.
inline TW_WRITER(WithProcedureOptions) { return generate_with_options(g, n.expressions); }
inline TW_WRITER(AnalyzeWith) { return generate_with_options(g, n.expressions); }
// A separate kind from Union, Intersect and Except above, which go through
// generate_set_operation_node with an explicit Kind.
inline TW_WRITER(SetOperation) { return generate_set_operation(g, n); }
// rewrite_vertica_ordered_query also builds nodes of this kind, with alias, alias_explicit_as and
// modifiers_inside set. If the alias were not written, the outer columns qualified with it would
// refer to nothing.
inline TW_WRITER(Subquery) { return generate_subquery(g, n); }
inline TW_WRITER(StringAgg) { return generate_string_agg(g, n); }
inline TW_WRITER(GroupConcat) { return generate_group_concat(g, n); }
inline TW_WRITER(Percentile) { return generate_percentile(g, "PERCENTILE", n); }
inline TW_WRITER(PercentileCont) { return generate_percentile(g, "PERCENTILE_CONT", n); }
inline TW_WRITER(PercentileDisc) { return generate_percentile(g, "PERCENTILE_DISC", n); }
inline TW_WRITER(Quantile) { return generate_quantile(g, n); }
inline TW_WRITER(JsonArrayAgg) { return generate_json_array_agg(g, n); }
inline TW_WRITER(JsonObjectAgg) { return generate_json_object_agg(g, n); }
inline TW_WRITER(PartitionByProperty) { return generate_partition_by_property(g, n); }
inline TW_WRITER(PartitionByRangePropertyDynamic) { return generate_partition_by_range_dynamic(g, n); }
inline TW_WRITER(Vertica) { return generate_vertica(g, n); }
inline TW_WRITER(Connect) { return generate_connect(g, n); }
inline TW_WRITER(Lock) { return generate_lock(g, n); }
inline TW_WRITER(From) { return generate_from(g, n); }
inline TW_WRITER(Table) { return generate_table(g, n); }
// JoinedTable and Join, near the end of the list, are different kinds with their own functions; a
// change to one does not reach the other by itself.
inline TW_WRITER(JoinedTable) { return generate_joined_table(g, n); }
inline TW_WRITER(Apply) { return generate_apply(g, n); }
inline TW_WRITER(Ordered) { return generate_ordered(g, n); }
inline TW_WRITER(WithFill) { return generate_with_fill(g, n); }
inline TW_WRITER(SortBy) { return generate_sort_by(g, n); }
inline TW_WRITER(ClusterBy) { return generate_cluster_by(g, n); }
inline TW_WRITER(DistributeBy) { return generate_distribute_by(g, n); }
inline TW_WRITER(ClusterByColumnsProperty) { return generate_cluster_by_columns_property(g, n); }
// Window and WindowSpec both call generate_window, so that name has to accept either record.
inline TW_WRITER(Window) { return generate_window(g, n); }
inline TW_WRITER(WindowSpec) { return generate_window(g, n); }
inline TW_WRITER(WindowFunction) { return generate_window_function(g, n); }
// GroupBy and Group are distinct kinds despite the similar names, and each has its own function.
inline TW_WRITER(GroupBy) { return generate_group_by(g, n); }
inline TW_WRITER(Group) { return generate_group(g, n); }
inline TW_WRITER(HavingMax) { return generate_having_max(g, n); }
inline TW_WRITER(Having) { return generate_having(g, n); }
inline TW_WRITER(Qualify) { return generate_qualify(g, n); }
inline TW_WRITER(NextValueFor) { return generate_next_value_for(g, n); }
inline TW_WRITER(ReplacePartition) { return generate_replace_partition(g, n); }
inline TW_WRITER(WithDataProperty) { return generate_with_data_property(g, n); }
inline TW_WRITER(WithSchemaBindingProperty) { return generate_with_schema_binding_property(g, n); }
inline TW_WRITER(Offset) { return generate_offset(g, n); }
inline TW_WRITER(LimitOptions) { return generate_limit_options(g, n); }
inline TW_WRITER(RecursiveWithSearch) { return generate_recursive_with_search(g, n); }
inline TW_WRITER(Hint) { return generate_hint(g, n); }
inline TW_WRITER(WithTableHint) { return generate_with_table_hint(g, n); }
inline TW_WRITER(TableSample) { return generate_table_sample(g, n); }
inline TW_WRITER(SampleProperty) { return generate_sample_property(g, n); }
inline TW_WRITER(Count) { return generate_count(g, n); }
inline TW_WRITER(Filter) { return generate_filter(g, n); }
inline TW_WRITER(In) { return generate_in(g, n); }
inline TW_WRITER(Unnest) { return generate_unnest(g, n); }
inline TW_WRITER(Lateral) { return generate_lateral(g, n); }
inline TW_WRITER(RowsFrom) { return generate_rows_from(g, n); }
inline TW_WRITER(Columns) { return generate_columns(g, n); }
inline TW_WRITER(ArrayFilter) { return generate_array_filter(g, n); }
inline TW_WRITER(NTile) { return generate_ntile(g, n); }
inline TW_WRITER(NthValue) { return generate_nth_value(g, n); }
inline TW_WRITER(AggregateFunction) { return generate_aggregate_function(g, n); }
inline TW_WRITER(JSONSchema) { return generate_json_schema(g, n); }
inline TW_WRITER(JSONColumnDef) { return generate_json_column_def(g, n); }
inline TW_WRITER(MergeTreeTTL) { return generate_merge_tree_ttl(g, n); }
inline TW_WRITER(Trim) { return generate_trim(g, n); }
inline TW_WRITER(Substring) { return generate_substring(g, n); }
inline TW_WRITER(Overlay) { return generate_overlay(g, n); }
inline TW_WRITER(TranslateCharacters) { return generate_translate_characters(g, n); }
inline TW_WRITER(DictRange) { return generate_dict_range(g, n); }
inline TW_WRITER(WithOperator) { return generate_with_operator(g, n); }
// Unpivot and UnpivotColumns are likewise written separately, so a change to the syntax of one may
// need a matching look at the other.
inline TW_WRITER(Unpivot) { return generate_unpivot(g, n); }
inline TW_WRITER(UnpivotColumns) { return generate_unpivot_columns(g, n); }
inline TW_WRITER(Join) { return generate_join(g, n); }
inline TW_WRITER(With) { return generate_with(g, n); }

}  // namespace tarnwick
