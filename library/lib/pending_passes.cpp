/*
 * Gives the functions of the pending namespace neutral bodies, so their callers can run them in a
 * fixed order without any effect on the statement. The checks ignore the tree and return a default
 * Status, the collectors leave the caller's messages as they are, and the lint returns an empty
 * list. The rewrites take the tree by value and hand it back inside a Result, so the next pass in
 * a chain receives what this one was given. No state is kept between calls.
 */
#include "lib/pending_passes.h"

// Every body gives its statement back unchanged (a check passes) until its
// rewrite lands.

namespace tarnwick::pending {

Status check_hana_select(const Expression&, D) { return {}; }
Status check_hana_integer_cast(const Expression&, D) { return {}; }
Status check_narrow_numeric_cast_for_vertica(const Expression&) { return {}; }
Status check_timestampdiff_for_vertica(const Expression&, D) { return {}; }
// The vector belongs to the caller and may already hold findings of other checks; they stay in
// place.
void check_ordered_set_aggregates(const Expression&, std::vector<std::string>&) {}
void check_window_frame_ordering(const Expression&, std::vector<std::string>&) {}
std::vector<ValidationDiagnostic> lint_statement(const Expression&, D) { return {}; }

// The parameter is returned by name and so treated as an rvalue, which lets the tree move into the
// Result. A caller that moved its statement in must take the result back.
R normalize_vertica_source(Expression statement, D) { return statement; }
R rewrite_countif_for_vertica(Expression statement) { return statement; }
R target_rewrite(Expression statement, bool, bool, D, D) { return statement; }
R rewrite_isnull_json_value(Expression statement) { return statement; }
R rewrite_snowflake_current_time(Expression statement, D) { return statement; }
R rewrite_snowflake_repeat_space(Expression statement) { return statement; }
R rewrite_bigquery_array_functions(Expression statement) { return statement; }
R rewrite_snowflake_random_distributions(Expression statement) { return statement; }
R rewrite_snowflake_random_values(Expression statement) { return statement; }
// The dialects come as read, then write.
R normalize_between_dialects(Expression statement, D, D, bool) { return statement; }
R rewrite_date_bucket_for_tsql(Expression statement) { return statement; }
R rewrite_postgres_functions(Expression statement, D) { return statement; }
R rewrite_sqlite_create_table(Expression statement) { return statement; }
R map_postgres_types_for_sqlite(Expression statement) { return statement; }
R map_text_types_to_varchar_max(Expression statement) { return statement; }
R rewrite_bigquery_unnest_for_duckdb(Expression statement) { return statement; }
R rewrite_bigquery_unnest_select(Expression statement) { return statement; }
R rewrite_bigquery_unnest_alias(Expression statement) { return statement; }
R rewrite_bigquery_select_for_redshift(Expression statement) { return statement; }
R rewrite_unnest_joins_for_trino(Expression statement) { return statement; }
// The dialects come as write, then read, the reverse of normalize_between_dialects. Both are of
// type D, so swapped arguments would still compile.
R distinct_on_rewrite(Expression statement, D, D) { return statement; }
R rewrite_generate_date_array_for_snowflake(Expression statement) { return statement; }
R rewrite_unnest_for_hive_family(Expression statement) { return statement; }
R hoist_union_order_limit(Expression statement) { return statement; }
R rewrite_boolean_literals_for_tsql(Expression statement) { return statement; }
R rewrite_postgres_casts_for_tsql(Expression statement) { return statement; }
R rewrite_trim_functions_for_tsql(Expression statement) { return statement; }
R rewrite_count_as_count_big(Expression statement) { return statement; }
R rewrite_row_comparisons_for_tsql(Expression statement) { return statement; }
R rewrite_tsql_queries(Expression statement) { return statement; }
R rewrite_postgres_functions_for_tsql(Expression statement, D) { return statement; }
// Reached through rewrite_aggregate_filters, which runs it inside stack::grow_stack.
R aggregate_filter_rewrite(Expression statement) { return statement; }
R rewrite_grouping_sets_for_tsql(Expression statement) { return statement; }
R rewrite_trim_for_tsql(Expression statement) { return statement; }
R cast_text_to_varchar_max(Expression statement) { return statement; }
R tsql_order_by_offset_rewrite(Expression statement) { return statement; }
// rewrite_tsql_order_by_offsets calls this while the ORDER BY of the topmost set operation is
// detached, so that one is not in the tree passed here.
R drop_set_operation_order_by(Expression statement) { return statement; }
// Returns a bare Expression instead of a Result, so rewrite_range_projections can assign it
// straight back to the projection without an error path.
Expression rewrite_range_projection(Expression item) { return item; }
// From here to the end the functions are entries of the dialect pass lists. Those with one
// parameter are template arguments of `plain`, so a changed signature stops the lists from
// compiling.
R eliminate_qualify(Expression statement) { return statement; }
R rewrite_semi_anti_joins(Expression statement) { return statement; }
R rewrite_generate_series_unnest(Expression statement) { return statement; }
R rewrite_full_outer_join_for_mysql(Expression statement) { return statement; }
R rewrite_generate_date_array_sources(Expression statement) { return statement; }
R rewrite_ctes_for_bigquery(Expression statement) { return statement; }
R rewrite_with_clause_ctes(Expression statement) { return statement; }
// Takes a dialect itself and so matches the Pass type; the lists name it without the `plain`
// wrapper.
R rewrite_explode_as_unnest(Expression statement, D) { return statement; }
R inline_named_windows(Expression statement) { return statement; }
R rewrite_unnest_for_snowflake(Expression statement) { return statement; }
R rewrite_generate_subscripts(Expression statement) { return statement; }
R rewrite_duckdb_operator_grouping(Expression statement) { return statement; }
R name_aliased_derived_tables(Expression statement) { return statement; }
R rewrite_group_by_for_spark_family(Expression statement) { return statement; }
R rewrite_grouping_constructs_for_tsql(Expression statement) { return statement; }
R expand_group_by_distinct(Expression statement) { return statement; }
R rewrite_boolean_predicates(Expression statement) { return statement; }
R rewrite_tsql_structures(Expression statement) { return statement; }
R rewrite_projection_names_for_tsql(Expression statement) { return statement; }
R rewrite_delete_for_starrocks(Expression statement) { return statement; }
R distinct_on_rows(Expression statement) { return statement; }

}  // namespace tarnwick::pending
