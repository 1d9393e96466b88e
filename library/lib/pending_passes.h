// The rewrites that transpiling runs at fixed points of its order but whose
// bodies belong to the rewrite subsystems still to come: the node callbacks
// of the pair-chosen passes, the cross-dialect normalization and the dialect
// pass lists. Each is a named function with the signature its caller uses;
// until its real rewrite lands it gives the statement back unchanged, so the
// real code drops in here without touching the order of the callers.
#pragma once

#include <string>
#include <vector>

#include "dialects/dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "lib/validate.h"

namespace tarnwick::pending {

using D = DialectType;
using R = Result<Expression>;

// Checks of HANA and Vertica constructs whose verified mappings belong to
// the generator; each passes until its rules land.
Status check_hana_select(const Expression& select, D target);
Status check_hana_integer_cast(const Expression& cast, D target);
Status check_narrow_numeric_cast_for_vertica(const Expression& cast);
Status check_timestampdiff_for_vertica(const Expression& function, D read);

// The T-SQL ordered-set aggregate and window-frame ordering findings of the
// target-support check; each adds nothing until its rules land.
void check_ordered_set_aggregates(const Expression& tree, std::vector<std::string>& messages);
void check_window_frame_ordering(const Expression& tree, std::vector<std::string>& messages);

// The semantic lint checks of one statement (grouping, SELECT *, LIMIT
// without ORDER BY ...); no findings until they land.
std::vector<ValidationDiagnostic> lint_statement(const Expression& statement, D dialect);

// Vertica preparation.
R normalize_vertica_source(Expression statement, D write);
R rewrite_countif_for_vertica(Expression statement);
// ORDER BY ALL expansion, set-operation and subquery rewrites for the
// snowflake / duckdb / spark / clickhouse / databricks sources.
R target_rewrite(Expression statement, bool read_is_duckdb, bool write_outside_group, D read, D write);
// Source-side passes.
R rewrite_isnull_json_value(Expression statement);
R rewrite_snowflake_current_time(Expression statement, D write);
R rewrite_snowflake_repeat_space(Expression statement);
R rewrite_bigquery_array_functions(Expression statement);
R rewrite_snowflake_random_distributions(Expression statement);
R rewrite_snowflake_random_values(Expression statement);
// Cross-dialect normalization.
R normalize_between_dialects(Expression statement, D read, D write, bool strict);
// Write-side passes.
R rewrite_date_bucket_for_tsql(Expression statement);
R rewrite_postgres_functions(Expression statement, D write);
R rewrite_sqlite_create_table(Expression statement);
R map_postgres_types_for_sqlite(Expression statement);
R map_text_types_to_varchar_max(Expression statement);
R rewrite_bigquery_unnest_for_duckdb(Expression statement);
R rewrite_bigquery_unnest_select(Expression statement);
R rewrite_bigquery_unnest_alias(Expression statement);
R rewrite_bigquery_select_for_redshift(Expression statement);
R rewrite_unnest_joins_for_trino(Expression statement);
R distinct_on_rewrite(Expression statement, D write, D read);
R rewrite_generate_date_array_for_snowflake(Expression statement);
R rewrite_unnest_for_hive_family(Expression statement);
R hoist_union_order_limit(Expression statement);
R rewrite_boolean_literals_for_tsql(Expression statement);
R rewrite_postgres_casts_for_tsql(Expression statement);
R rewrite_trim_functions_for_tsql(Expression statement);
R rewrite_count_as_count_big(Expression statement);
R rewrite_row_comparisons_for_tsql(Expression statement);
R rewrite_tsql_queries(Expression statement);
R rewrite_postgres_functions_for_tsql(Expression statement, D write);
// Final write-side passes.
R aggregate_filter_rewrite(Expression statement);
R rewrite_grouping_sets_for_tsql(Expression statement);
R rewrite_trim_for_tsql(Expression statement);
R cast_text_to_varchar_max(Expression statement);
R tsql_order_by_offset_rewrite(Expression statement);
R drop_set_operation_order_by(Expression statement);
// The `range` column fix of one projection item (never fails).
Expression rewrite_range_projection(Expression item);
// Dialect pass lists.
R eliminate_qualify(Expression statement);
R rewrite_semi_anti_joins(Expression statement);
R rewrite_generate_series_unnest(Expression statement);
R rewrite_full_outer_join_for_mysql(Expression statement);
R rewrite_generate_date_array_sources(Expression statement);
R rewrite_ctes_for_bigquery(Expression statement);
R rewrite_with_clause_ctes(Expression statement);
R rewrite_explode_as_unnest(Expression statement, D dialect);
R inline_named_windows(Expression statement);
R rewrite_unnest_for_snowflake(Expression statement);
R rewrite_generate_subscripts(Expression statement);
R rewrite_duckdb_operator_grouping(Expression statement);
R name_aliased_derived_tables(Expression statement);
R rewrite_group_by_for_spark_family(Expression statement);
R rewrite_grouping_constructs_for_tsql(Expression statement);
R expand_group_by_distinct(Expression statement);
R rewrite_boolean_predicates(Expression statement);
R rewrite_tsql_structures(Expression statement);
R rewrite_projection_names_for_tsql(Expression statement);
R rewrite_delete_for_starrocks(Expression statement);
R distinct_on_rows(Expression statement);

}  // namespace tarnwick::pending
