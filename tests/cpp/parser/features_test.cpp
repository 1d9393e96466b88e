// The parser feature rows: for every feature, the dialects where it is on.
//
// The expected lists are written out in full on purpose: a row that starts
// from its parent's row inherits every feature of the parent, and this
// table is what catches a feature that leaks to (or is lost by) a child.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dialects/dialect_type.h"
#include "parser/core/features.h"
#include "parser/core/parser.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct FeatureCase {
  const char* name;
  bool ParserFeatures::*field;
  std::vector<D> on;     // the dialects where the feature is on
  bool all_but = false;  // `on` lists the dialects where it is off instead
};

void PrintTo(const FeatureCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> names_of(std::vector<D> ds) {
  std::vector<std::string> out;
  for (D d : ds) out.emplace_back(dialect_name(d));
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> expected_on(const FeatureCase& c) {
  if (!c.all_but) return names_of(c.on);
  std::vector<D> on;
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    if (std::find(c.on.begin(), c.on.end(), d) == c.on.end()) on.push_back(d);
  }
  return names_of(on);
}

std::vector<std::string> actual_on(const FeatureCase& c) {
  std::vector<D> on;
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    if (parser_features(d).*c.field) on.push_back(d);
  }
  return names_of(on);
}

class FeatureRows : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(FeatureRows, OnExactlyInItsDialects) {
  const FeatureCase& c = GetParam();
  EXPECT_EQ(actual_on(c), expected_on(c));
}

#define TW_FEATURE(name, ...)                     \
  FeatureCase {                                   \
#name, &ParserFeatures::name, { __VA_ARGS__ } \
  }
#define TW_FEATURE_ALL_BUT(name, ...) \
  FeatureCase { #name, &ParserFeatures::name, {__VA_ARGS__ }, true }

// Features whose set has more than one dialect, or is on by default.
const std::vector<FeatureCase> kSharedSets = {
    TW_FEATURE(operation_modifiers, D::MySQL, D::Doris, D::StarRocks, D::SingleStore, D::TiDB),
    TW_FEATURE(partition_after_table, D::MySQL, D::Doris, D::StarRocks, D::SingleStore),
    TW_FEATURE(charset_introducers, D::MySQL, D::Doris, D::StarRocks, D::SingleStore),
    TW_FEATURE(dpipe_is_or, D::MySQL, D::Solr), TW_FEATURE(hex_like_names, D::MySQL),
    TW_FEATURE(digit_leading_names, D::MySQL),
    TW_FEATURE(bare_string_aliases, D::MySQL, D::SQLite, D::TSQL, D::Fabric),
    TW_FEATURE(string_aliases_after_as, D::MySQL, D::DuckDB, D::SQLite, D::TSQL, D::Fabric),
    TW_FEATURE(largeint_type, D::StarRocks), TW_FEATURE(clickhouse_ddl, D::ClickHouse),
    TW_FEATURE(tidb_table_options, D::TiDB), TW_FEATURE(generated_without_parens, D::Hana),
    TW_FEATURE(vertica_column_encoding, D::Vertica), TW_FEATURE(mysql_key_forms, D::MySQL),
    TW_FEATURE(alter_change_as_text, D::MySQL), TW_FEATURE(function_return_names_as_types, D::MySQL),
    TW_FEATURE(timeseries_key_columns, D::Databricks), TW_FEATURE(teradata_table_ddl, D::Teradata),
    TW_FEATURE(create_table_source_dialect, D::Hana),
    TW_FEATURE(partition_definitions, D::MySQL, D::Doris, D::StarRocks, D::SingleStore, D::TiDB),
    TW_FEATURE(doris_table_ddl, D::Doris, D::StarRocks), TW_FEATURE(snowflake_table_options, D::Snowflake),
    TW_FEATURE(bigquery_table_ddl, D::BigQuery), TW_FEATURE(bare_timestamp_is_zoned, D::BigQuery),
    TW_FEATURE(log_value_first, D::BigQuery, D::TSQL, D::Fabric, D::Tableau),
    TW_FEATURE(single_argument_log_is_ln, D::MySQL, D::BigQuery, D::Hive, D::Spark, D::Databricks, D::TSQL,
               D::ClickHouse, D::Drill, D::Dremio),
    TW_FEATURE(type_first_convert, D::TSQL, D::Fabric),
    TW_FEATURE(datepart_unit_arguments, D::TSQL, D::Fabric),
    TW_FEATURE(arrow_is_json_access, D::PostgreSQL, D::Redshift),
    TW_FEATURE(caret_is_power, D::PostgreSQL, D::DuckDB, D::Redshift),
    TW_FEATURE(array_type_suffixes, D::PostgreSQL, D::DuckDB, D::Redshift),
    TW_FEATURE(hash_is_xor, D::PostgreSQL, D::Redshift),
    TW_FEATURE(variadic_arguments, D::PostgreSQL, D::Redshift), TW_FEATURE(distance_operator, D::PostgreSQL),
    TW_FEATURE(at_is_absolute_value, D::PostgreSQL, D::DuckDB),
    TW_FEATURE(at_sign_columns, D::PostgreSQL, D::DuckDB), TW_FEATURE(at_absolute_arithmetic, D::DuckDB),
    TW_FEATURE(exclude_after_projection, D::Redshift), TW_FEATURE(unpivot_in_from_list, D::Redshift),
    TW_FEATURE(list_type_suffix, D::Materialize), TW_FEATURE(map_arrow_entries, D::Materialize),
    TW_FEATURE(dcolon_json_keys, D::SingleStore),
    TW_FEATURE(limit_offset_names, D::Hive, D::Spark, D::Databricks),
    TW_FEATURE(nested_character_as_string, D::Hive, D::Spark, D::Databricks),
    TW_FEATURE(limit_offset_aliases, D::Hive, D::Spark),
    TW_FEATURE(order_by_all, D::Snowflake, D::DuckDB, D::Spark, D::ClickHouse, D::Databricks),
    TW_FEATURE(colon_path_bracket_strings, D::Databricks),
    TW_FEATURE(trailing_comma_in_select, D::ClickHouse, D::Snowflake),
    TW_FEATURE(colon_path_quoted_keys, D::Snowflake), TW_FEATURE(current_time_is_localtime, D::Snowflake),
    TW_FEATURE_ALL_BUT(colon_json_path, D::DuckDB, D::ClickHouse, D::Vertica),
    TW_FEATURE(parenthesised_statement_items, D::DuckDB, D::ClickHouse),
    TW_FEATURE(not_like_as_node, D::TSQL, D::Fabric), TW_FEATURE(if_statements, D::TSQL, D::Fabric),
    TW_FEATURE(for_browse, D::TSQL), TW_FEATURE(generic_typed_literals, D::Generic),
    TW_FEATURE(interval_unit_from_string, D::Generic),
    // Statements
    TW_FEATURE(end_is_commit, D::PostgreSQL),
    TW_FEATURE(explain_options, D::PostgreSQL, D::Materialize, D::RisingWave, D::CockroachDB),
    TW_FEATURE(rename_command, D::ClickHouse, D::Teradata),
    TW_FEATURE(optimize_command, D::Generic, D::MySQL, D::Spark, D::Databricks, D::Doris, D::StarRocks,
               D::SingleStore),
    TW_FEATURE(backtick_quoted_names, D::MySQL, D::Doris, D::StarRocks, D::SingleStore, D::TiDB, D::Hive,
               D::Spark, D::Databricks, D::BigQuery),
    TW_FEATURE(tsql_set_forms, D::TSQL), TW_FEATURE(execute_return_status, D::TSQL, D::Fabric),
    TW_FEATURE(execute_prepared_statements, D::Generic, D::PostgreSQL, D::Redshift, D::Materialize,
               D::RisingWave, D::CockroachDB),
    TW_FEATURE(pipeline_statements, D::Databricks)};

// Constructs that one dialect alone reads.
const std::vector<FeatureCase> kOneDialect = {
    // BigQuery
    TW_FEATURE(set_operation_side_modifiers, D::BigQuery), TW_FEATURE(dashed_table_names, D::BigQuery),
    TW_FEATURE(table_name_wildcards, D::BigQuery), TW_FEATURE(at_named_parameters, D::BigQuery),
    TW_FEATURE(dotted_function_names, D::BigQuery), TW_FEATURE(with_offset_alias, D::BigQuery),
    TW_FEATURE(information_schema_names, D::BigQuery), TW_FEATURE(system_time_after_alias, D::BigQuery),
    // DuckDB
    TW_FEATURE(unsigned_typed_literals, D::DuckDB), TW_FEATURE(keyword_parameter_names, D::DuckDB),
    TW_FEATURE(keyword_table_aliases, D::DuckDB), TW_FEATURE(at_before_after_alias, D::DuckDB),
    TW_FEATURE(prefix_aliases, D::DuckDB), TW_FEATURE(string_cte_aliases, D::DuckDB),
    TW_FEATURE(string_alias_keeps_comments, D::DuckDB),
    // SQLite, Oracle, Teradata, Exasol, Dremio
    TW_FEATURE(not_in_as_not, D::SQLite), TW_FEATURE(prior_operator, D::Oracle),
    TW_FEATURE(default_on_conversion_error, D::Oracle), TW_FEATURE(unique_is_distinct, D::Oracle),
    TW_FEATURE(oracle_type_names, D::Oracle), TW_FEATURE(begin_end_blocks, D::Oracle),
    TW_FEATURE(format_phrase, D::Teradata), TW_FEATURE(hex_string_numbers, D::Teradata),
    TW_FEATURE(sample_value_list, D::Teradata), TW_FEATURE(regexp_like_operator, D::Exasol),
    TW_FEATURE(emits_schema, D::Exasol), TW_FEATURE(at_snapshot, D::Dremio),
    // HANA
    TW_FEATURE(like_regexpr, D::Hana), TW_FEATURE(reserved_word_primaries, D::Hana),
    TW_FEATURE(own_table_functions, D::Hana), TW_FEATURE(structured_parse_required, D::Hana),
    TW_FEATURE(result_clauses, D::Hana), TW_FEATURE(grouping_options, D::Hana),
    TW_FEATURE(hana_type_names, D::Hana), TW_FEATURE(keyword_clause_calls, D::Hana),
    TW_FEATURE(hana_statements, D::Hana), TW_FEATURE(tidb_table_regions, D::TiDB),
    TW_FEATURE(teradata_statements, D::Teradata), TW_FEATURE(snowflake_statements, D::Snowflake),
    TW_FEATURE(statement_named_arguments, D::Snowflake),
    // Vertica
    TW_FEATURE(at_and_factorial_prefix, D::Vertica), TW_FEATURE(subscript_array_access, D::Vertica),
    TW_FEATURE(bang_postfix_forms, D::Vertica), TW_FEATURE(interpolate_predicate, D::Vertica),
    TW_FEATURE(type_word_literals, D::Vertica), TW_FEATURE(table_words_not_aliases, D::Vertica),
    TW_FEATURE(event_match_clause, D::Vertica), TW_FEATURE(own_statement_forms, D::Vertica),
    TW_FEATURE(nulls_auto, D::Vertica), TW_FEATURE(partition_best, D::Vertica),
    TW_FEATURE(row_alias_columns, D::Vertica), TW_FEATURE(timeseries_clause, D::Vertica),
    TW_FEATURE(limit_over, D::Vertica), TW_FEATURE(integers_as_bigint, D::Vertica),
    TW_FEATURE(vertica_type_names, D::Vertica),
    // ClickHouse
    TW_FEATURE(closing_paren_optional_at_end, D::ClickHouse), TW_FEATURE(keyword_identifiers, D::ClickHouse),
    TW_FEATURE(format_settings_tails, D::ClickHouse), TW_FEATURE(join_extensions, D::ClickHouse),
    TW_FEATURE(aliases_anywhere, D::ClickHouse), TW_FEATURE(trailing_comma_in_lists, D::ClickHouse),
    TW_FEATURE(dotted_identifier_list_items, D::ClickHouse),
    TW_FEATURE(brace_query_parameters, D::ClickHouse), TW_FEATURE(keyword_aliases, D::ClickHouse),
    TW_FEATURE(keyword_column_names, D::ClickHouse), TW_FEATURE(set_operator_words_as_names, D::ClickHouse),
    TW_FEATURE(numeric_member_access, D::ClickHouse), TW_FEATURE(caret_member_names, D::ClickHouse),
    TW_FEATURE(alias_keyword_text, D::ClickHouse), TW_FEATURE(question_mark_ternary, D::ClickHouse),
    TW_FEATURE(apply_transformers, D::ClickHouse), TW_FEATURE(arrow_is_lambda, D::ClickHouse),
    TW_FEATURE(json_subcolumn_casts, D::ClickHouse), TW_FEATURE(typed_subcolumn_names, D::ClickHouse),
    TW_FEATURE(map_is_subscriptable, D::ClickHouse), TW_FEATURE(not_is_unary, D::ClickHouse),
    TW_FEATURE(cast_after_is_null, D::ClickHouse), TW_FEATURE(global_in, D::ClickHouse),
    TW_FEATURE(exists_as_name, D::ClickHouse), TW_FEATURE(digit_group_numbers, D::ClickHouse),
    TW_FEATURE(parameterized_aggregates, D::ClickHouse), TW_FEATURE(cast_comma_form, D::ClickHouse),
    TW_FEATURE(lambda_is_name, D::ClickHouse), TW_FEATURE(current_timestamp_needs_parens, D::ClickHouse),
    TW_FEATURE(statement_arguments, D::ClickHouse), TW_FEATURE(star_like_arguments, D::ClickHouse),
    TW_FEATURE(values_rows_need_parens, D::ClickHouse), TW_FEATURE(generate_series_column, D::ClickHouse),
    TW_FEATURE(subquery_column_list, D::ClickHouse), TW_FEATURE(final_modifier, D::ClickHouse),
    TW_FEATURE(explain_in_parens, D::ClickHouse), TW_FEATURE(tuple_from_items, D::ClickHouse),
    TW_FEATURE(values_as_name, D::ClickHouse), TW_FEATURE(sample_without_parens, D::ClickHouse),
    TW_FEATURE(raw_statement_fallback, D::ClickHouse), TW_FEATURE(on_cluster, D::ClickHouse),
    TW_FEATURE(with_fill, D::ClickHouse), TW_FEATURE(expression_ctes, D::ClickHouse),
    TW_FEATURE(order_collate, D::ClickHouse), TW_FEATURE(fetch_keeps_operand_order, D::ClickHouse),
    TW_FEATURE(with_totals, D::ClickHouse), TW_FEATURE(limit_by, D::ClickHouse),
    TW_FEATURE(raw_type_arguments, D::ClickHouse), TW_FEATURE(null_enum_values, D::ClickHouse),
    TW_FEATURE(character_types_as_string, D::ClickHouse),
    TW_FEATURE(plain_zero_argument_aggregates, D::ClickHouse), TW_FEATURE(count_if_combinator, D::ClickHouse),
    TW_FEATURE(bitwise_call_chains, D::ClickHouse), TW_FEATURE(extract_call_syntax, D::ClickHouse),
    TW_FEATURE(haystack_first_position, D::ClickHouse), TW_FEATURE(loose_window_calls, D::ClickHouse),
    TW_FEATURE(overlay_call_family, D::ClickHouse),
    // Function calls of one dialect
    TW_FEATURE(trim_characters_first, D::Spark), TW_FEATURE(unit_word_date_arithmetic, D::Snowflake),
    TW_FEATURE(dynamic_identifier_calls, D::Snowflake), TW_FEATURE(precision_scale_to_number, D::Snowflake),
    TW_FEATURE(date_trunc_unit_words, D::Snowflake), TW_FEATURE(translate_using, D::Teradata),
    TW_FEATURE(top_n_min_max, D::DuckDB), TW_FEATURE(extra_aggregate_names, D::DuckDB),
    TW_FEATURE(typed_round_calls, D::BigQuery), TW_FEATURE(trailing_date_unit_arguments, D::BigQuery),
    TW_FEATURE(interval_unit_conversion, D::Oracle), TW_FEATURE(pseudocolumns, D::Oracle),
    TW_FEATURE(leading_date_unit_arguments, D::Redshift), TW_FEATURE(using_parameters_calls, D::Vertica),
    TW_FEATURE(builtin_call_checks, D::Hana)};

#undef TW_FEATURE
#undef TW_FEATURE_ALL_BUT

std::string case_name(const ::testing::TestParamInfo<FeatureCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(SharedSets, FeatureRows, ::testing::ValuesIn(kSharedSets), case_name);
INSTANTIATE_TEST_SUITE_P(OneDialect, FeatureRows, ::testing::ValuesIn(kOneDialect), case_name);

// Every field is a bool, so the record's size is its number of features: a
// feature added without a line in the tables above fails here.
TEST(FeatureRowsPlain, TablesCoverEveryFeature) {
  std::vector<const bool*> fields;
  const ParserFeatures probe;
  for (const auto* table : {&kSharedSets, &kOneDialect}) {
    for (const FeatureCase& c : *table) fields.push_back(&(probe.*c.field));
  }
  std::sort(fields.begin(), fields.end());
  EXPECT_TRUE(std::adjacent_find(fields.begin(), fields.end()) == fields.end())
      << "a feature is listed twice";
  EXPECT_EQ(fields.size(), sizeof(ParserFeatures));
}

// Dialects whose parser reads every construct by the common rules.
TEST(FeatureRowsPlain, DialectsWithoutDeviationsHaveTheBaseRow) {
  const ParserFeatures base;
  for (D d : {D::Trino, D::Presto, D::Athena, D::Dune, D::Druid, D::DataFusion}) {
    SCOPED_TRACE(std::string(dialect_name(d)));
    EXPECT_TRUE(parser_features(d) == base);
  }
}

// A parser takes its dialect's row; with no dialect it reads the generic row.
TEST(FeatureRowsPlain, ParserReadsItsDialectsRow) {
  for (std::optional<D> d : {std::optional<D>{}, std::optional<D>{D::Generic},
                             std::optional<D>{D::ClickHouse}, std::optional<D>{D::Databricks}}) {
    ParserOptions options;
    options.dialect = d;
    Parser owned = Parser::from_owned_tokens({}, options);
    Parser ranged({}, std::nullopt, options, nullptr);
    const ParserFeatures& want = parser_features(d.value_or(D::Generic));
    EXPECT_EQ(&owned.features(), &want);
    EXPECT_EQ(&ranged.features(), &want);
  }
}

}  // namespace
}  // namespace tarnwick
