// Transpiling: the per-statement order of steps, the unsupported levels and
// the joining of gathered messages, the pgvector refusal and the request
// steps around the statements.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entries/entries.h"
#include "entries/format.h"
#include "entries/transpile.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "passes/normalization/planned_rules.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;

// Builds the context the planner reads, without a statement: the plan depends on the pair and the
// options. Both dialects have the same type, so the order read, then write matters at each call.
StatementContext context(D read, D write, L level = L::Warn, bool pretty = false) {
  StatementContext c{dialect_of_type(read), dialect_of_type(write), TranspileOptions{}};
  c.options.unsupported_level = level;
  c.options.pretty = pretty;
  return c;
}

// Runs a complete request without a place for notes. The defaults, warn and three findings, are
// what a test gets when it names neither, so changing them here changes the meaning of many calls
// below.
Result<std::vector<std::string>> run(std::string_view sql, D read, D write, L level = L::Warn,
                                     std::uint64_t max_unsupported = 3) {
  TranspileOptions options;
  options.unsupported_level = level;
  options.max_unsupported = max_unsupported;
  return transpile_sql(dialect_of_type(read), sql, dialect_of_type(write), options);
}

// The written statements joined by ";\n", or the error's text.
std::string error_text(std::string_view sql, D read, D write, L level = L::Warn, std::uint64_t max = 3) {
  // Success and failure end up in one string, which lets a table mix written SQL with refusals.
  // The prefix of the error text tells them apart.
  auto r = run(sql, read, write, level, max);
  if (!r.ok()) return r.error().to_string();
  std::string out;
  for (const std::string& text : *r) {
    // An empty result gives an empty string, and the separator stands between statements and not
    // after the last.
    if (!out.empty()) out += ";\n";
    out += text;
  }
  return out;
}

// One pair with its level and layout, and the complete plan expected for it. Level and pretty
// belong to the key because both add or remove stages. The name also becomes part of the test's
// name, so it has to be unique and made of letters, digits and underscores.
struct OrderCase {
  const char* name;
  D read;
  D write;
  L level;
  bool pretty;
  std::vector<std::string> stages;
};
// Keeps a failure message to the case name; the default output for this struct would be raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// Carries no state. Both TEST_P bodies run for each row of the table, so a new row is checked with
// and without the rule names.
class StageOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StageOrder, RunsTheStepsOfThePairInOrder) {
  const OrderCase& c = GetParam();
  // Asks for the plan and transpiles nothing. Vectors compare by length and by position, so a step
  // that is missing, added or moved fails, and a new stage has to be entered in the row of each
  // pair it runs for.
  EXPECT_EQ(planned_stages(context(c.read, c.write, c.level, c.pretty)), c.stages);
}

// With the rules, the normalization row is followed by the rules of the pair
// and the stages are otherwise the same.
TEST_P(StageOrder, NamesTheNormalizationRulesAfterTheirRow) {
  const OrderCase& c = GetParam();
  // Built from the same pair, level and layout as the plain plan, so the rule names are the one
  // difference expected between the two lists.
  const std::vector<std::string> detailed =
      planned_stages_and_rules(context(c.read, c.write, c.level, c.pretty));
  // The colon and space are part of the prefix on purpose: the row "normalize_between_dialects"
  // itself lacks them and is therefore kept as a stage, while the rule lines under it are filtered
  // out.
  const std::string prefix = "normalize_between_dialects: ";
  std::vector<std::string> stages;
  std::size_t rules = 0;
  for (const std::string& name : detailed) {
    if (name.starts_with(prefix)) {
      ++rules;
      // back() on an empty vector is undefined, so a plan that began with a rule line has to stop
      // the test here.
      ASSERT_FALSE(stages.empty());
      // Rule lines are not pushed, so through a whole run of them the last stage stays the
      // normalization row. A rule listed after another stage would find that stage here and fail.
      EXPECT_EQ(stages.back(), "normalize_between_dialects");
      continue;
    }
    stages.push_back(name);
  }
  // With the rule lines taken out, the detailed plan must equal the plain one, which ties both
  // planner functions to the same expected list.
  EXPECT_EQ(stages, c.stages);
  const bool normalizes =
      std::find(c.stages.begin(), c.stages.end(), "normalize_between_dialects") != c.stages.end();
  // Checks both directions: a plan with the normalization row must name at least one rule, and a
  // plan without it none. A row that printed no rules would otherwise go unnoticed, since the loop
  // has nothing to compare then.
  EXPECT_EQ(rules > 0, normalizes);
}

// A dotted name is a part of the pipeline before the dot and follows its parent. In these rows the
// reading pipeline comes before normalization and the writing one after it; reading is absent
// where both dialects are the same. "generate" ends each plan except the pretty Snowflake one,
// whose touch-up works on finished text. check_target_support and report_interval_values appear in
// the raise and immediate rows and in none under warn. The lambda at the end names each test after
// its row, so a filter can select a single pair.
INSTANTIATE_TEST_SUITE_P(
    Transpile, StageOrder,
    ::testing::Values(
        // Of the checks before the rewrites only those that can find something for
        // the pair and level run; the pending rows keep their places.
        OrderCase{"generic_to_duckdb",
                  D::Generic,
                  D::DuckDB,
                  L::Warn,
                  false,
                  {"read_string_aggregate_default_separators",
                   "normalize_between_dialects",
                   "rewrite_overlaps_as_comparisons",
                   "rewrite_rollup_markers_as_constructs",
                   "write_count_if_by_source_empty_value",
                   "write_make_interval_for_duckdb",
                   "write_next_value_for_as_nextval",
                   "write_number_like_operands_as_text_for_duckdb",
                   "write_overlay_as_substrings",
                   "rewrite_rownum_as_limit",
                   "drop_sqlite_index_hints",
                   "rewrite_similar_to_as_regex_match",
                   "write_update_target_out_of_from",
                   "rewrite_joined_dml_as_from_lists",
                   "write_dml_limit_as_row_query",
                   "report_update_returning_of_other_tables",
                   "write_dialect_pipeline",
                   "write_dialect_pipeline.rewrite_duckdb_operator_grouping",
                   "write_dialect_pipeline.rewrite_generate_subscripts",
                   "write_dialect_pipeline.expand_group_by_distinct",
                   "write_dialect_pipeline.duckdb_node_kinds",
                   "write_dialect_pipeline.duckdb_arrow_operands",
                   "write_dialect_pipeline.duckdb_types_and_intervals",
                   "write_dialect_pipeline.duckdb_function_calls",
                   "write_dialect_pipeline.duckdb_aggregates",
                   "write_dialect_pipeline.duckdb_aggregate_kinds",
                   "write_dialect_pipeline.duckdb_query_shapes",
                   "rewrite_range_projections",
                   "write_constant_group_keys",
                   "drop_constant_order_keys",
                   "report_builtins_the_target_lacks",
                   "report_regexp_option_columns_for_duckdb",
                   "generate"}},
        OrderCase{
            "hana_to_hana",
            D::Hana,
            D::Hana,
            L::Warn,
            false,
            {"normalize_between_dialects", "distinct_on_rewrite", "drop_sqlite_index_hints",
             "write_dialect_pipeline", "write_dialect_pipeline.drop_cte_materialized_hints", "generate"}},
        OrderCase{"hana_to_postgres",
                  D::Hana,
                  D::PostgreSQL,
                  L::Warn,
                  false,
                  {"hana_source_check (pending parts: check_hana_select, check_hana_integer_cast)",
                   "read_dialect_pipeline",
                   "cast_call_operands_for_postgres",
                   "normalize_between_dialects",
                   "rewrite_rollup_markers_as_constructs",
                   "write_count_if_by_source_empty_value",
                   "rewrite_pivot_as_case_aggregates",
                   "write_next_value_for_as_nextval",
                   "rewrite_rownum_as_limit",
                   "drop_sqlite_index_hints",
                   "widen_recursive_cte_anchor_strings",
                   "write_dml_limit_as_row_query",
                   "write_dialect_pipeline",
                   "write_dialect_pipeline.eliminate_qualify",
                   "write_dialect_pipeline.name_unaliased_derived_tables",
                   "write_dialect_pipeline.postgres_create_function_set_options",
                   "write_dialect_pipeline.rewrite_generate_series_unnest",
                   "write_dialect_pipeline.rewrite_semi_anti_joins",
                   "write_dialect_pipeline.transform_for_postgresql",
                   "rewrite_distinct_window_counts",
                   "rewrite_ignore_nulls_windows_for_postgres",
                   "report_window_forms_engines_lack",
                   "write_constant_group_keys",
                   "drop_constant_order_keys",
                   "report_builtins_the_target_lacks",
                   "write_current_date_calls_as_keyword",
                   "generate"}},
        OrderCase{"snowflake_to_snowflake_pretty",
                  D::Snowflake,
                  D::Snowflake,
                  L::Warn,
                  true,
                  {"target_rewrite",
                   "normalize_between_dialects",
                   "distinct_on_rewrite",
                   "rewrite_generate_date_array_for_snowflake",
                   "write_overlay_as_substrings",
                   "drop_sqlite_index_hints",
                   "write_dialect_pipeline",
                   "write_dialect_pipeline.inline_named_windows",
                   "write_dialect_pipeline.rewrite_semi_anti_joins",
                   "write_dialect_pipeline.drop_cte_materialized_hints",
                   "write_dialect_pipeline.rewrite_unnest_for_snowflake",
                   "write_dialect_pipeline.snowflake_plain_calls",
                   "write_dialect_pipeline.snowflake_node_forms",
                   "write_dialect_pipeline.snowflake_date_nodes",
                   "write_dialect_pipeline.snowflake_casts_and_types",
                   "write_dialect_pipeline.snowflake_aggregates",
                   "write_dialect_pipeline.snowflake_function_calls",
                   "write_dialect_pipeline.snowflake_flatten",
                   "write_dialect_pipeline.snowflake_table_ddl",
                   "generate",
                   "snowflake_pretty_touch_up"}},
        OrderCase{"bigquery_to_redshift",
                  D::BigQuery,
                  D::Redshift,
                  L::Warn,
                  false,
                  {"read_dialect_pipeline",
                   "read_dialect_pipeline.rewrite_ctes_for_bigquery",
                   "read_dialect_pipeline.rewrite_explode_as_unnest",
                   "read_dialect_pipeline.rewrite_semi_anti_joins",
                   "read_dialect_pipeline.drop_cte_materialized_hints",
                   "rewrite_bigquery_array_functions",
                   "read_string_aggregate_default_separators",
                   "inline_select_alias_references",
                   "normalize_between_dialects",
                   "rewrite_bigquery_unnest_alias",
                   "rewrite_bigquery_select_for_redshift",
                   "distinct_on_rewrite",
                   "convert_unnest_position_base",
                   "write_count_if_by_source_empty_value",
                   "write_calls_by_target_forms",
                   "write_overlay_as_substrings",
                   "drop_sqlite_index_hints",
                   "write_dialect_pipeline",
                   "write_dialect_pipeline.eliminate_qualify",
                   "write_dialect_pipeline.inline_named_windows",
                   "write_dialect_pipeline.name_unaliased_derived_tables",
                   "write_dialect_pipeline.drop_cte_materialized_hints",
                   "write_dialect_pipeline.rewrite_generate_date_array_sources",
                   "write_dialect_pipeline.transform_for_redshift",
                   "report_script_transforms_the_target_lacks",
                   "report_keyword_constructs_the_target_lacks",
                   "write_constant_group_keys",
                   "generate"}},
        OrderCase{
            "bigquery_to_bigquery",
            D::BigQuery,
            D::BigQuery,
            L::Warn,
            false,
            {"normalize_between_dialects", "rewrite_bigquery_unnest_alias", "distinct_on_rewrite",
             "write_overlay_as_substrings", "drop_sqlite_index_hints", "rewrite_values_sources_as_unions",
             "write_dialect_pipeline", "write_dialect_pipeline.rewrite_ctes_for_bigquery",
             "write_dialect_pipeline.rewrite_explode_as_unnest",
             "write_dialect_pipeline.rewrite_semi_anti_joins",
             "write_dialect_pipeline.drop_cte_materialized_hints",
             "write_dialect_pipeline.bigquery_node_calls", "write_dialect_pipeline.bigquery_function_calls",
             "write_dialect_pipeline.bigquery_types_and_casts",
             "write_dialect_pipeline.bigquery_query_shapes", "generate"}},
        OrderCase{"duckdb_to_vertica",
                  D::DuckDB,
                  D::Vertica,
                  L::Warn,
                  false,
                  {"check_vertica_locks",
                   "check_vertica_constructs (pending parts: check_narrow_numeric_cast_for_vertica)",
                   "rewrite_duckdb_integer_division",
                   "target_rewrite",
                   "read_dialect_pipeline",
                   "read_dialect_pipeline.rewrite_duckdb_operator_grouping",
                   "read_dialect_pipeline.rewrite_generate_subscripts",
                   "read_dialect_pipeline.expand_group_by_distinct",
                   "read_synonym_calls_as_their_nodes",
                   "rewrite_duckdb_full_regex_match",
                   "read_string_aggregate_default_separators",
                   "inline_select_alias_references",
                   "normalize_between_dialects",
                   "distinct_on_rewrite",
                   "write_count_if_by_source_empty_value",
                   "drop_sqlite_index_hints",
                   "write_dialect_pipeline",
                   "write_dialect_pipeline.eliminate_qualify",
                   "write_dialect_pipeline.rewrite_semi_anti_joins",
                   "write_dialect_pipeline.drop_cte_materialized_hints",
                   "write_dialect_pipeline.vertica_calls_nodes",
                   "generate"}},
        OrderCase{"postgres_to_tsql_raise",
                  D::PostgreSQL,
                  D::TSQL,
                  L::Raise,
                  false,
                  {"check_regexp_predicates_for_tsql",
                   "check_json_agg_modifiers",
                   "check_json_constructor_returning",
                   "read_dialect_pipeline",
                   "read_dialect_pipeline.eliminate_qualify",
                   "read_dialect_pipeline.postgres_create_function_set_options",
                   "read_dialect_pipeline.rewrite_generate_series_unnest",
                   "read_dialect_pipeline.rewrite_semi_anti_joins",
                   "report_postgres_bit_strings",
                   "read_postgres_boolean_words",
                   "report_postgres_json_object_of_arrays",
                   "round_integer_casts_for_truncating_targets",
                   "write_postgres_row_null_tests",
                   "inline_select_alias_references",
                   "normalize_between_dialects",
                   "hoist_union_order_limit",
                   "rewrite_date_bucket_for_tsql",
                   "rewrite_postgres_functions",
                   "rewrite_boolean_literals_for_tsql",
                   "rewrite_row_comparisons_for_tsql",
                   "expand_row_value_comparisons_for_tsql",
                   "cast_computed_columns_to_their_type",
                   "rewrite_trim_functions_for_tsql",
                   "write_count_if_by_source_empty_value",
                   "write_calls_by_target_forms",
                   "write_json_build_array_as_json_array_null_on_null",
                   "write_truth_values_as_numbers",
                   "drop_sqlite_index_hints",
                   "drop_only_table_flags",
                   "report_unbounded_text_key_columns",
                   "write_delete_target_before_from",
                   "write_update_target_alias_in_from",
                   "write_returning_as_output",
                   "write_dialect_pipeline",
                   "write_dialect_pipeline.eliminate_qualify",
                   "write_dialect_pipeline.rewrite_grouping_constructs_for_tsql",
                   "write_dialect_pipeline.expand_group_by_distinct",
                   "write_dialect_pipeline.rewrite_semi_anti_joins",
                   "write_dialect_pipeline.rewrite_boolean_predicates",
                   "write_dialect_pipeline.drop_cte_materialized_hints",
                   "write_dialect_pipeline.rewrite_generate_date_array_sources",
                   "write_dialect_pipeline.rewrite_projection_names_for_tsql",
                   "write_dialect_pipeline.rewrite_with_clause_ctes",
                   "write_dialect_pipeline.transform_for_tsql",
                   "check_interval_casts",
                   "cast_text_to_varchar_max",
                   "report_script_transforms_the_target_lacks",
                   "rewrite_aggregate_filters",
                   "rewrite_grouped_percentile_select",
                   "rewrite_json_array_elements_select",
                   "rewrite_trim_for_tsql",
                   "rewrite_tsql_order_by_offsets",
                   "report_keyword_constructs_the_target_lacks",
                   "check_target_support",
                   "report_interval_values",
                   "generate"}},
        // Under warn the regular-expression check does not run.
        OrderCase{"cockroach_to_fabric_warn",
                  D::CockroachDB,
                  D::Fabric,
                  L::Warn,
                  false,
                  {"read_dialect_pipeline",
                   "read_postgres_boolean_words",
                   "round_integer_casts_for_truncating_targets",
                   "write_postgres_row_null_tests",
                   "normalize_between_dialects",
                   "rewrite_date_bucket_for_tsql",
                   "rewrite_postgres_functions",
                   "rewrite_boolean_literals_for_tsql",
                   "expand_row_value_comparisons_for_tsql",
                   "rewrite_trim_functions_for_tsql",
                   "write_count_if_by_source_empty_value",
                   "write_calls_by_target_forms",
                   "write_json_build_array_as_json_array_null_on_null",
                   "write_truth_values_as_numbers",
                   "drop_sqlite_index_hints",
                   "write_delete_target_before_from",
                   "write_delete_using_as_exists",
                   "write_update_target_alias_in_from",
                   "write_dialect_pipeline",
                   "write_dialect_pipeline.rewrite_grouping_constructs_for_tsql",
                   "write_dialect_pipeline.expand_group_by_distinct",
                   "write_dialect_pipeline.rewrite_boolean_predicates",
                   "write_dialect_pipeline.drop_cte_materialized_hints",
                   "write_dialect_pipeline.rewrite_with_clause_ctes",
                   "write_dialect_pipeline.transform_for_fabric",
                   "cast_text_to_varchar_max",
                   "report_script_transforms_the_target_lacks",
                   "rewrite_aggregate_filters",
                   "rewrite_grouped_percentile_select",
                   "rewrite_json_array_elements_select",
                   "rewrite_trim_for_tsql",
                   "rewrite_tsql_order_by_offsets",
                   "report_keyword_constructs_the_target_lacks",
                   "generate"}},
        // tsql to fabric runs neither the COUNT_BIG (in rewrite_date_bucket_for_tsql) nor the query
        // rewrites.
        OrderCase{"tsql_to_fabric",
                  D::TSQL,
                  D::Fabric,
                  L::Warn,
                  false,
                  {"read_dialect_pipeline",
                   "read_dialect_pipeline.eliminate_qualify",
                   "read_dialect_pipeline.rewrite_grouping_constructs_for_tsql",
                   "read_dialect_pipeline.expand_group_by_distinct",
                   "read_dialect_pipeline.rewrite_semi_anti_joins",
                   "read_dialect_pipeline.rewrite_boolean_predicates",
                   "read_dialect_pipeline.drop_cte_materialized_hints",
                   "read_dialect_pipeline.rewrite_generate_date_array_sources",
                   "read_dialect_pipeline.rewrite_projection_names_for_tsql",
                   "read_dialect_pipeline.rewrite_with_clause_ctes",
                   "normalize_between_dialects",
                   "rewrite_date_bucket_for_tsql",
                   "write_count_if_by_source_empty_value",
                   "write_calls_by_target_forms",
                   "write_json_build_array_as_json_array_null_on_null",
                   "drop_sqlite_index_hints",
                   "write_delete_using_as_exists",
                   "write_dialect_pipeline",
                   "write_dialect_pipeline.rewrite_grouping_constructs_for_tsql",
                   "write_dialect_pipeline.expand_group_by_distinct",
                   "write_dialect_pipeline.rewrite_boolean_predicates",
                   "write_dialect_pipeline.drop_cte_materialized_hints",
                   "write_dialect_pipeline.rewrite_with_clause_ctes",
                   "write_dialect_pipeline.transform_for_fabric",
                   "cast_text_to_varchar_max",
                   "report_script_transforms_the_target_lacks",
                   "rewrite_aggregate_filters",
                   "rewrite_tsql_order_by_offsets",
                   "report_keyword_constructs_the_target_lacks",
                   "generate"}},
        OrderCase{"mysql_to_clickhouse_immediate",
                  D::MySQL,
                  D::ClickHouse,
                  L::Immediate,
                  false,
                  {"write_clickhouse_null_settings",
                   "clickhouse_semantic_notes",
                   "read_dialect_pipeline",
                   "read_dialect_pipeline.eliminate_qualify",
                   "read_dialect_pipeline.rewrite_full_outer_join_for_mysql",
                   "read_dialect_pipeline.rewrite_semi_anti_joins",
                   "read_dialect_pipeline.drop_cte_materialized_hints",
                   "read_dialect_pipeline.rewrite_generate_date_array_sources",
                   "read_mysql_datetime_as_civil_timestamp",
                   "read_mysql_text_literal_casts",
                   "rewrite_mysql_decimal_default",
                   "read_synonym_calls_as_their_nodes",
                   "read_mysql_binary_literals_in_context",
                   "read_mysql_binary_literals_as_bytes",
                   "round_decimal_casts_for_clickhouse",
                   "round_integer_casts_for_truncating_targets",
                   "round_double_casts_for_clickhouse",
                   "write_ungrouped_any_value_as_its_argument",
                   "inline_select_alias_references",
                   "keep_folded_text_number_keys_as_values",
                   "normalize_between_dialects",
                   "hoist_set_operation_order_limit",
                   "hoist_union_order_limit",
                   "inline_ctes_of_data_changes",
                   "distinct_on_rewrite",
                   "write_calls_by_target_forms",
                   "drop_mysql_execution_hints",
                   "drop_sqlite_index_hints",
                   "keep_in_set_nulls_for_clickhouse",
                   "rewrite_mysql_update_set_order",
                   "write_empty_values_row_as_default_values",
                   "write_default_row_values_as_omitted_columns",
                   "write_update_target_out_of_from",
                   "rewrite_joined_dml_as_from_lists",
                   "report_update_from_sources",
                   "write_delete_using_as_exists",
                   "write_dialect_pipeline",
                   "write_dialect_pipeline.hoist_union_order_limit",
                   "write_dialect_pipeline.drop_cte_materialized_hints",
                   "write_dialect_pipeline.transform_for_clickhouse",
                   "report_script_transforms_the_target_lacks",
                   "report_keyword_constructs_the_target_lacks",
                   "write_constant_group_keys",
                   "cast_recursive_values_to_anchor_types",
                   "lift_clickhouse_null_settings",
                   "report_correlated_subqueries_for_clickhouse",
                   "report_variable_text_arguments_for_clickhouse",
                   "check_target_support",
                   "report_interval_values",
                   "generate"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The normalization driver's own pair rules are listed by name, before the
// routed rules, only for the pairs their rows admit: a rule for different
// dialects only is left out of a pair of one dialect.
TEST(Transpile, ListsTheNamedPairRulesOfThePair) {
  // Collects the rule names of a pair under the default level, in the order of the plan; the order
  // is needed for the position checks further down.
  const auto rules_of = [](D read, D write) {
    std::vector<std::string> rules;
    for (const std::string& name : planned_stages_and_rules(context(read, write))) {
      // 28 is the length of "normalize_between_dialects: ", 26 letters and underscores plus the
      // colon and the space. The literal and the number have to change together, or the names come
      // out cut or with a leftover in front.
      if (name.starts_with("normalize_between_dialects: ")) rules.push_back(name.substr(28));
    }
    return rules;
  };
  // Compares whole names, so a rule whose name merely starts the same does not count.
  const auto has = [](const std::vector<std::string>& rules, const std::string& name) {
    return std::find(rules.begin(), rules.end(), name) != rules.end();
  };
  // One list serves the checks for presence, absence and order, so all of them speak of the same
  // plan.
  const std::vector<std::string> to_sqlite = rules_of(D::Generic, D::SQLite);
  EXPECT_TRUE(has(to_sqlite, "pair.division_made_real"));
  EXPECT_TRUE(has(to_sqlite, "pair.timestamp_literal"));
  // The same rule is expected for T-SQL below, so its absence here shows that rows are chosen by
  // target and not simply all listed.
  EXPECT_FALSE(has(to_sqlite, "pair.division_with_float_fraction"));
  // Pair rules come first, in the driver's order; each name once.
  const auto first_routed = std::find_if(to_sqlite.begin(), to_sqlite.end(),
                                         [](const std::string& r) { return !r.starts_with("pair."); });
  // first_routed is the first name without the "pair." prefix; after it no pair rule may follow,
  // which proves the two groups do not mix. If there were no routed rule it would be end(), and
  // none_of over an empty range is true.
  EXPECT_TRUE(std::none_of(first_routed, to_sqlite.end(),
                           [](const std::string& r) { return r.starts_with("pair."); }));
  // Compares positions in the vector. A missing name gives end(), which would count as later than
  // everything, so the presence checks above are needed for this one to mean something.
  EXPECT_LT(std::find(to_sqlite.begin(), to_sqlite.end(), "pair.timestamp_literal"),
            std::find(to_sqlite.begin(), to_sqlite.end(), "pair.division_made_real"));
  EXPECT_TRUE(has(rules_of(D::Generic, D::TSQL), "pair.division_with_float_fraction"));
  // A pair of one dialect still has rules: this one is listed for DuckDB to DuckDB, whereas the
  // timestamp rule in the next check needs two different dialects.
  EXPECT_TRUE(has(rules_of(D::DuckDB, D::DuckDB), "pair.array_agg_filter_not_null_postfix"));
  EXPECT_FALSE(has(rules_of(D::DuckDB, D::DuckDB), "pair.timestamp_literal"));
}

TEST(Transpile, OneTextPerStatement) {
  // No input is a success with an empty list, not an error and not a list with one empty text.
  EXPECT_EQ(run("", D::Generic, D::Generic)->size(), 0u);
  // A comment with no statement to belong to gives no text either, also between two different
  // dialects.
  EXPECT_EQ(run("/* only a comment */", D::PostgreSQL, D::MySQL)->size(), 0u);
  auto two = run("1; 'x'", D::Generic, D::Generic);
  ASSERT_TRUE(two.ok()) << two.error().to_string();
  // The extra parentheses are needed: the preprocessor does not respect braces and would split the
  // macro's arguments at the comma in the list.
  EXPECT_EQ(*two, (std::vector<std::string>{"1", "'x'"}));
  // A semicolon at the end closes the statement and does not open another, so one text comes back
  // and the semicolon is not part of it.
  auto one = run("1 + 2;", D::MySQL, D::PostgreSQL);
  ASSERT_TRUE(one.ok()) << one.error().to_string();
  EXPECT_EQ(*one, (std::vector<std::string>{"1 + 2"}));
}

// A failing statement fails the whole call; nothing of the others comes back.
TEST(Transpile, FirstStatementErrorEndsTheCall) {
  // The first and third statements are fine by themselves, yet the result is the error of the
  // second alone; raise is needed because generic writes DISTINCT ON under warn.
  EXPECT_EQ(error_text("1; SELECT DISTINCT ON (a) a FROM t; 3", D::Generic, D::Generic, L::Raise),
            "Unsupported: DISTINCT ON is not supported in generic");
  // The unclosed string is found while the text is split into tokens, so the valid first statement
  // does not help. Only the start of the message is compared, which leaves its details free to
  // change.
  EXPECT_EQ(error_text("1; SELECT 'open", D::MySQL, D::PostgreSQL).rfind("Tokenization error", 0), 0u);
}

TEST(Transpile, PgvectorOperatorsForSQLite) {
  // Runs under the default warn, where many other findings let the text through. This refusal is
  // an error all the same.
  EXPECT_EQ(error_text("SELECT a <=> b FROM t", D::PostgreSQL, D::SQLite),
            "Unsupported: PostgreSQL pgvector cosine distance operator <=> is not supported in SQLite");
  // Even ignore does not let the operator pass, so the check does not depend on the unsupported
  // level. The message names the distance that belongs to the operator.
  EXPECT_EQ(error_text("SELECT a <~> b FROM t", D::PostgreSQL, D::SQLite, L::Ignore),
            "Unsupported: PostgreSQL pgvector Hamming distance operator <~> is not supported in SQLite");
  // Other pairs and other operators are not this check's business.
  EXPECT_EQ(error_text("SELECT a <-> b FROM t", D::PostgreSQL, D::SQLite).find("pgvector"),
            std::string::npos);
  // In MySQL <=> is the NULL-aware equality and has nothing to do with vectors, so the check must
  // look at the reading dialect and not just at the characters.
  EXPECT_EQ(error_text("SELECT a <=> b FROM t", D::MySQL, D::SQLite).find("pgvector"), std::string::npos);
  // The source is PostgreSQL again but the target is DuckDB, so the check must look at the target
  // too.
  EXPECT_EQ(error_text("SELECT a <=> b FROM t", D::PostgreSQL, D::DuckDB).find("pgvector"),
            std::string::npos);
  // A tokenizer error of the scan is the result, not a parse error.
  EXPECT_EQ(error_text("SELECT 'open", D::PostgreSQL, D::SQLite).rfind("Tokenization error", 0), 0u);
  // The check reads the parse's tokens; past a token budget that cut them
  // short it still sees the whole text, and comes before the budget error.
  TranspileOptions options;
  // Four tokens are used up within the select list, long before the operator at the end of the
  // query. Finding it therefore needs a scan that goes on past the budget.
  options.limits.max_tokens = 4;
  auto over = transpile_sql(dialect_of_type(D::PostgreSQL), "SELECT a, b, c, d FROM t WHERE a <=> b",
                            dialect_of_type(D::SQLite), options);
  ASSERT_FALSE(over.ok());
  // Had the budget been applied first, this would be a token budget error, and the caller would
  // not learn that the operator is the real obstacle.
  EXPECT_EQ(over.error().to_string(),
            "Unsupported: PostgreSQL pgvector cosine distance operator <=> is not supported in SQLite");
  // The same limit and nearly the same text without the operator: now the budget error does
  // appear, which proves that the limit was in force in the call before.
  auto budget = transpile_sql(dialect_of_type(D::PostgreSQL), "SELECT a, b, c, d FROM t",
                              dialect_of_type(D::SQLite), options);
  ASSERT_FALSE(budget.ok());
  // Compares the guard code instead of the text, so the wording and the counted value may change
  // without breaking the test.
  EXPECT_EQ(budget.error().guard, GuardCode::TokenBudgetExceeded);
}

// One level and the text or refusal it must give for the query fixed in the test.
struct LevelCase {
  L level;
  std::string expected;
};

TEST(UnsupportedLevels, DistinctOnForGeneric) {
  // Ignore and warn write the clause unchanged, and raise and immediate refuse it. With a single
  // finding the last two read alike; they part when there are several, as the next test shows.
  const LevelCase cases[] = {
      {L::Ignore, "SELECT DISTINCT ON (a) a FROM t"},
      {L::Warn, "SELECT DISTINCT ON (a) a FROM t"},
      {L::Raise, "Unsupported: DISTINCT ON is not supported in generic"},
      {L::Immediate, "Unsupported: DISTINCT ON is not supported in generic"},
  };
  for (const LevelCase& c : cases) {
    // Streaming the level as a number tells which row failed, since the SQL is the same in all of
    // them.
    EXPECT_EQ(error_text("SELECT DISTINCT ON (a) a FROM t", D::Generic, D::Generic, c.level), c.expected)
        << static_cast<int>(c.level);
  }
  // The targets that have DISTINCT ON accept it under every level.
  EXPECT_EQ(error_text("SELECT DISTINCT ON (a) a FROM t", D::PostgreSQL, D::DuckDB, L::Raise),
            "SELECT DISTINCT ON (a) a FROM t");
}

// Gathered findings: the first max_unsupported (0 and 1 both one) joined by
// "; ", then how many more; immediate reports only the first.
TEST(UnsupportedLevels, MaxUnsupportedJoinsTheFindings) {
  // Chosen to give exactly three findings in a fixed order: the current time, the week unit and
  // the string aggregate. The two outer joins are there to show that a construct solved by a
  // setting adds no finding.
  const std::string sql =
      "SELECT NOW(), DATE_TRUNC('week', d), STRING_AGG(x, ',') FROM t1 LEFT JOIN t2 ON t1.x = t2.x RIGHT "
      "JOIN t3 "
      "ON t1.x = t3.x";
  struct Case {
    L level;
    std::uint64_t max;
    std::string expected;
  };
  // The findings are kept apart from the table so that each row shows how they are joined: their
  // order is that of the constructs in the query.
  const std::string zone =
      "Snowflake current date/time expressions depend on the session TIMEZONE, which cannot be preserved for "
      "ClickHouse";
  const std::string week =
      "Snowflake DATE_TRUNC with a week unit depends on the session WEEK_START, which cannot be preserved "
      "for "
      "ClickHouse";
  const std::string strings =
      "the NULL of an array or string aggregate over no rows or only NULLs (ClickHouse gives an empty array "
      "or "
      "text)";
  // The outer joins and the aggregate take the settings that give their
  // NULLs: no finding.
  const std::string written =
      "SELECT NOW(), dateTrunc('week', d), arrayStringConcat(groupArray(x), ',') FROM t1 LEFT JOIN t2 ON "
      "t1.x = "
      "t2.x RIGHT JOIN t3 ON t1.x = t3.x SETTINGS join_use_nulls = 1, aggregate_functions_null_for_empty = 1";
  // The closing "is not supported in clickhouse" is added once to the joined text, not per
  // finding. With a maximum of 2 the message holds two findings and "1 more"; 1 and 0 both show
  // one and "2 more", so 0 does not give an empty message. Immediate has no count at all. Warn and
  // ignore write the same SQL, with both settings appended.
  const Case cases[] = {
      {L::Raise, 3,
       "Unsupported: " + zone + "; " + week + "; " + strings + " is not supported in clickhouse"},
      {L::Raise, 2, "Unsupported: " + zone + "; " + week + "; ... and 1 more is not supported in clickhouse"},
      {L::Raise, 1, "Unsupported: " + zone + "; ... and 2 more is not supported in clickhouse"},
      {L::Raise, 0, "Unsupported: " + zone + "; ... and 2 more is not supported in clickhouse"},
      {L::Immediate, 3, "Unsupported: " + zone + " is not supported in clickhouse"},
      {L::Warn, 3, written},
      {L::Ignore, 3, written},
  };
  for (const Case& c : cases) {
    // Level and maximum are both streamed, because rows share a level and neither value alone
    // names the row that failed.
    EXPECT_EQ(error_text(sql, D::Snowflake, D::ClickHouse, c.level, c.max), c.expected)
        << static_cast<int>(c.level) << " " << c.max;
  }
}

TEST(UnsupportedLevels, SettingsClauseSatisfiesTheClickHouseNotes) {
  // The user has already set join_use_nulls, so the LEFT JOIN gives NULLs and raise has nothing to
  // report. The clause must also come out once, without a second copy of the setting.
  EXPECT_EQ(error_text("SELECT a FROM t1 LEFT JOIN t2 ON t1.x = t2.x SETTINGS join_use_nulls = 1",
                       D::ClickHouse, D::ClickHouse, L::Raise),
            "SELECT a FROM t1 LEFT JOIN t2 ON t1.x = t2.x SETTINGS join_use_nulls = 1");
}

// ClickHouse FINAL and SETTINGS have no form in the other targets: they are
// reported through the unsupported levels, never dropped in silence.
TEST(UnsupportedLevels, ClickHouseFinalAndSettingsForOtherTargets) {
  struct Case {
    const char* sql;
    D write;
    L level;
    std::string expected;
  };
  // Unlike the findings above, these reach the caller as "Generation error:", with no target name
  // added. They are written here without the prefix so that a row can join both under a single
  // one.
  const std::string final_note = "FINAL is not supported by the target dialect";
  const std::string settings_note = "SETTINGS is not supported by the target dialect";
  // Below raise the clause is left out of the text, and from raise on the call fails. With both
  // clauses present the messages stand in the order FINAL, then SETTINGS, joined by "; ".
  // ClickHouse as its own target keeps both even under raise.
  const Case cases[] = {
      {"SELECT a FROM t FINAL", D::PostgreSQL, L::Warn, "SELECT a FROM t"},
      {"SELECT a FROM t FINAL", D::PostgreSQL, L::Raise, "Generation error: " + final_note},
      {"SELECT a FROM t FINAL", D::MySQL, L::Immediate, "Generation error: " + final_note},
      {"SELECT a FROM t SETTINGS max_threads = 8", D::MySQL, L::Ignore, "SELECT a FROM t"},
      {"SELECT a FROM t SETTINGS max_threads = 8", D::MySQL, L::Raise, "Generation error: " + settings_note},
      {"SELECT a FROM t FINAL SETTINGS max_threads = 8", D::PostgreSQL, L::Raise,
       "Generation error: " + final_note + "; " + settings_note},
      {"SELECT a FROM t FINAL SETTINGS max_threads = 8", D::ClickHouse, L::Raise,
       "SELECT a FROM t FINAL SETTINGS max_threads = 8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_text(c.sql, D::ClickHouse, c.write, c.level), c.expected)
        << c.sql << " " << static_cast<int>(c.level);
  }
}

// A note the generator writes into the text is written once: the note read
// back with the text is not joined by a second one on the next round.
TEST(UnsupportedLevels, NotesAreNotRepeatedWhenTheirTextIsReadAgain) {
  // The expected text carries the note as a comment just before the clause it speaks of; the same
  // string is both the result of the first round and the input of the next ones.
  const std::string once =
      "SELECT a FROM t /* CONNECT BY requires manual conversion to recursive CTE */ START WITH a = 1 CONNECT "
      "BY PRIOR a = b";
  EXPECT_EQ(error_text("SELECT a FROM t START WITH a = 1 CONNECT BY PRIOR a = b", D::Oracle, D::Trino), once);
  std::string text = once;
  // Each round feeds the output back in as input. A note added per round would pile up to four
  // copies after the third, so the comparison with the first text would fail clearly. The reader
  // is now Trino, the dialect the text was written for.
  for (int round = 0; round < 3; ++round) text = error_text(text, D::Trino, D::Trino);
  EXPECT_EQ(text, once);
  // Still reported under raise.
  EXPECT_EQ(error_text(once, D::Trino, D::Trino, L::Raise),
            "Generation error: CONNECT BY requires manual conversion to recursive CTE");
}

TEST(UnsupportedSummary, FiveFindingsUnderThree) {
  TranspileOptions options;
  options.unsupported_level = L::Raise;
  const std::vector<std::string> messages = {"a", "b", "c", "d", "e"};
  // Calls the function that forms the message directly, so the counting is tested apart from the
  // checks that gather findings. Five messages under the default of three leave 5 - 3 = 2 unnamed.
  Error e = unsupported_summary(messages, options, D::MySQL);
  EXPECT_EQ(e.to_string(), "Unsupported: a; b; c; ... and 2 more is not supported in mysql");
  // Immediate shows one message whatever the maximum says, and the remainder is counted against
  // that one: 5 - 1 = 4. All five are handed in here, which is why a count appears, unlike in the
  // immediate row of the test above.
  options.unsupported_level = L::Immediate;
  EXPECT_EQ(unsupported_summary(messages, options, D::MySQL).message, "a; ... and 4 more");
}

TEST(TranspileLimits, ClickHouseAdjustsOnlyDefaultLimits) {
  // Default limits with ClickHouse as the target are the case that is adjusted: AST depth becomes
  // 4096 and function call depth 512, where other pairs keep 512 and 64 as the checks below show.
  const ComplexityGuardOptions adjusted =
      transpile_limits(ComplexityGuardOptions{}, D::Generic, D::ClickHouse);
  EXPECT_EQ(adjusted.max_ast_depth, 4096u);
  EXPECT_EQ(adjusted.max_function_call_depth, 512u);
  // ClickHouse as the source is enough as well, so the adjustment asks whether either side is
  // ClickHouse.
  EXPECT_EQ(transpile_limits(ComplexityGuardOptions{}, D::ClickHouse, D::MySQL).max_ast_depth, 4096u);
  ComplexityGuardOptions custom;
  // Changing one limit, even one that is not adjusted itself, marks the whole set as the caller's
  // own, and the AST depth stays at 512. A caller's choice is thus not partly overridden.
  custom.max_tokens = 2000000;
  EXPECT_EQ(transpile_limits(custom, D::ClickHouse, D::ClickHouse).max_ast_depth, 512u);
  ComplexityGuardOptions absent;
  // A limit that was switched off differs from the default just like a changed number, so this set
  // is left alone too.
  absent.max_parser_depth.reset();
  EXPECT_EQ(transpile_limits(absent, D::ClickHouse, D::ClickHouse).max_function_call_depth, 64u);
  // Neither side is ClickHouse, so the defaults come back as they went in; this is the baseline
  // for the values above.
  EXPECT_EQ(transpile_limits(ComplexityGuardOptions{}, D::MySQL, D::DuckDB).max_ast_depth, 512u);
}

// The pretty option of a transpile request lays the text out but does not
// switch on the pretty entry's own mode, which writes every NULLS placement
// asked for, defaults included.
TEST(Transpile, PrettyOptionIsNotThePrettyEntry) {
  // NULLS LAST is what PostgreSQL does for an ascending key anyway, so a writer may leave it out
  // without changing the order. That makes it a good probe for the two modes.
  const std::string_view sql = "SELECT a FROM t ORDER BY a NULLS LAST";
  TranspileOptions options;
  options.pretty = true;
  auto transpiled =
      transpile_sql(dialect_of_type(D::PostgreSQL), sql, dialect_of_type(D::PostgreSQL), options);
  ASSERT_TRUE(transpiled.ok()) << transpiled.error().to_string();
  ASSERT_EQ(transpiled->size(), 1u);
  // The request lays the text out and drops the default placement, as the writer does without the
  // pretty option.
  EXPECT_EQ(transpiled->front(), "SELECT\n  a\nFROM t\nORDER BY\n  a");
  // The same text through the formatting entry, which has guard options of its own; the layout is
  // equal and NULLS LAST stays.
  auto formatted = pretty_format_sql(sql, dialect_of_type(D::PostgreSQL), FormatGuardOptions{});
  ASSERT_TRUE(formatted.ok()) << formatted.error().to_string();
  EXPECT_EQ(formatted->front(), "SELECT\n  a\nFROM t\nORDER BY\n  a NULLS LAST");
}

TEST(Transpile, DialectPipelineChecksTheGenerationBudgetFirst) {
  // The low node limit goes into the context alone. The tree is parsed under default limits
  // further down, so the two budgets can be told apart.
  TranspileOptions options;
  options.limits.max_ast_nodes = 2;
  // Parsing under the same limit fails first; the pipeline's own check is
  // reached with a tree built under looser limits.
  auto tree = parse_sql(dialect_of_type(D::Generic), "SELECT a, b, c", ComplexityGuardOptions{});
  ASSERT_TRUE(tree.ok());
  // The pair is MySQL to PostgreSQL although the tree was read as generic: transpile_statement
  // takes a finished tree and goes by the context, and two different dialects make it pass through
  // the pipelines.
  StatementContext c{dialect_of_type(D::MySQL), dialect_of_type(D::PostgreSQL), options};
  // The tree is moved in, so the parsed list must not be used for this statement afterwards.
  auto r = transpile_statement(c, std::move(tree->front()));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(),
            "Generation error: E_GUARD_AST_BUDGET_EXCEEDED: value 3 exceeds configured limit 2");
}

// Under warn with a place for notes, what the checks find and what
// generation reports reach the caller once each, and the texts are those
// warn writes without notes; other levels and callers without a place for
// notes are as before.
TEST(TranspileNotes, WarnGathersTheFindingsOnce) {
  // Over a * projection QUALIFY stays: its outputs are unknown.
  const std::string sql = "SELECT * FROM t QUALIFY x = 1; SELECT * FROM u QUALIFY y = 1";
  TranspileOptions options;
  // The caller owns this list and passes its address; the call appends to it or leaves it empty.
  // It is cleared by hand between calls so that old entries cannot pass for new ones.
  std::vector<std::string> notes;
  // The two calls differ in the notes pointer alone, so the comparison below shows that asking for
  // notes does not alter what is written.
  auto noted = transpile_sql(dialect_of_type(D::Snowflake), sql, dialect_of_type(D::Trino), options, &notes);
  auto plain = transpile_sql(dialect_of_type(D::Snowflake), sql, dialect_of_type(D::Trino), options);
  ASSERT_TRUE(noted.ok() && plain.ok());
  EXPECT_EQ(*noted, *plain);
  // Both statements have the same finding and one note comes back, so repeats are removed over the
  // whole request and not per statement.
  EXPECT_EQ(notes, std::vector<std::string>{"Unsupported: QUALIFY is not supported in trino"});

  for (L level : {L::Ignore, L::Raise, L::Immediate}) {
    options.unsupported_level = level;
    notes.clear();
    auto r = transpile_sql(dialect_of_type(D::Snowflake), sql, dialect_of_type(D::Trino), options, &notes);
    // Of the three levels ignore alone succeeds. The notes are empty in each: under ignore nothing
    // is gathered, and under the other two the finding is the error itself and is not reported
    // twice.
    EXPECT_EQ(r.ok(), level == L::Ignore);
    EXPECT_TRUE(notes.empty());
  }
}

// A check that refuses at every level refuses under warn too.
TEST(TranspileNotes, RefusalsOfEveryLevelFailFromRaiseAndAreNotesBelow) {
  // The same string is compared with a note and with an error's full text, so both must carry the
  // "Unsupported:" prefix and the target name.
  const std::string refusal =
      "Unsupported: Vertica statement-start timestamps have no verified DuckDB equivalent is not supported "
      "in duckdb";
  TranspileOptions options;
  std::vector<std::string> notes;
  auto r = transpile_sql(dialect_of_type(D::Vertica), "SELECT GETDATE()", dialect_of_type(D::DuckDB), options,
                         &notes);
  // Under the default warn the call succeeds, and the finding has to be visible in the notes,
  // since the written text is not examined here.
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_EQ(notes, std::vector<std::string>{refusal});
  options.unsupported_level = ErrorLevel::Raise;
  notes.clear();
  auto raised = transpile_sql(dialect_of_type(D::Vertica), "SELECT GETDATE()", dialect_of_type(D::DuckDB),
                              options, &notes);
  // ASSERT, because error() is read next and means nothing on a successful result.
  ASSERT_FALSE(raised.ok());
  EXPECT_EQ(raised.error().to_string(), refusal);
  EXPECT_TRUE(notes.empty());
}

TEST(TranspileNotes, GenericPairAndGenerationMessages) {
  TranspileOptions options;
  std::vector<std::string> notes;
  // Reader and writer are both generic, which shows that the findings are also gathered when no
  // translation between dialects takes place.
  auto r = transpile_sql(dialect_of_type(D::Generic), "SELECT DISTINCT ON (a) a FROM t",
                         dialect_of_type(D::Generic), options, &notes);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(notes, std::vector<std::string>{"Unsupported: DISTINCT ON is not supported in generic"});
  // A message of the writer is a note and stays in the text as a comment.
  notes.clear();
  auto split = transpile_sql(dialect_of_type(D::TiDB), "SPLIT TABLE t BETWEEN (0) AND (100) REGIONS 10",
                             dialect_of_type(D::MySQL), options, &notes);
  ASSERT_TRUE(split.ok());
  // The next line calls front(), so the count must be settled first.
  ASSERT_EQ(notes.size(), 1u);
  // The comment is built from the note that was returned, so the test ties the two together
  // without fixing the wording: whatever the writer reports must stand in the text word for word.
  EXPECT_NE(split->front().find("/* " + notes.front() + " */"), std::string::npos) << split->front();
}

// A select alias read bare in WHERE, GROUP BY or HAVING is written out for
// a target that reads columns there; a clause that names no alias bare at
// the select's level (a qualified name, a name inside a nested query, other
// names) is written as it stands, beside one that is rewritten or alone.
TEST(TranspileAliasReferences, OnlyClausesNamingAnAliasAreRewritten) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  // The alias is replaced by its expression in parentheses, even around a plain call, so that an
  // expression with a loose operator would keep its grouping next to > or +. Replacement also
  // reaches into a function argument, as in ABS(n + 1). In the last two rows one clause names an
  // alias and the others do not, and just that one changes: WHERE in the first, HAVING in the
  // second.
  const Case cases[] = {
      {"SELECT LENGTH(s) AS n FROM t WHERE n > 2", "SELECT LENGTH(s) AS n FROM t WHERE (LENGTH(s)) > 2"},
      {"SELECT LENGTH(s) AS n FROM t WHERE s = 'x' OR ABS(n + 1) > 2",
       "SELECT LENGTH(s) AS n FROM t WHERE s = 'x' OR ABS((LENGTH(s)) + 1) > 2"},
      {"SELECT LENGTH(s) AS n FROM t WHERE t.n > 2", "SELECT LENGTH(s) AS n FROM t WHERE t.n > 2"},
      {"SELECT LENGTH(s) AS n FROM t WHERE m > 2", "SELECT LENGTH(s) AS n FROM t WHERE m > 2"},
      {"SELECT LENGTH(s) AS n FROM t WHERE x IN (SELECT n FROM u)",
       "SELECT LENGTH(s) AS n FROM t WHERE x IN (SELECT n FROM u)"},
      {"SELECT LENGTH(s) AS n, COUNT(*) AS c FROM t WHERE n > 2 GROUP BY s HAVING COUNT(*) > 1",
       "SELECT LENGTH(s) AS n, COUNT(*) AS c FROM t WHERE (LENGTH(s)) > 2 GROUP BY s HAVING COUNT(*) > 1"},
      {"SELECT LENGTH(s) AS n, COUNT(*) AS c FROM t WHERE s > 'a' GROUP BY s HAVING c > 1",
       "SELECT LENGTH(s) AS n, COUNT(*) AS c FROM t WHERE s > 'a' GROUP BY s HAVING (COUNT(*)) > 1"},
  };
  for (const Case& c : cases) {
    // DuckDB resolves such aliases in these clauses and PostgreSQL does not in WHERE or HAVING, so
    // this pair needs the rewrite. Warn is the level here, so a refusal would show up as a
    // differing text.
    EXPECT_EQ(error_text(c.sql, D::DuckDB, D::PostgreSQL), c.expected) << c.sql;
  }
}

}  // namespace
}  // namespace tarnwick
