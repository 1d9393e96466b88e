// The parser feature rows: for every feature, the dialects where it is on.
//
// A row that starts from its parent's row inherits every feature of the
// parent; the record tests/data/records/parser_features.txt (one line per
// feature and dialect where it is on) is what catches a feature that leaks
// to (or is lost by) a child: the check names each pair gained or lost.
// After a deliberate change to a row, rewrite the record with
// `bash scripts/record-tests.sh` and review its diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "parser/core/features.h"
#include "parser/core/parser.h"
#include "support/records.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Pairs a printable name with a pointer to the member, not with a value. The same entry can
// therefore be applied to the row of whichever dialect is being read, as row.*field. The pointer
// type admits only bool members, which is why concat_binding can't stand in the list and is tested
// on its own.
struct Feature {
  std::string_view name;
  bool ParserFeatures::*field;
};

// Name and member pointer come from one token, so the text written to the record can't drift from
// the field it reads. A misspelled feature doesn't compile, and renaming a field changes its key
// in the record, which then has to be rewritten.
#define TW_FEATURE(name) \
  Feature { #name, &ParserFeatures::name }

// Every feature, in the order of the record's declaration.
const std::vector<Feature> kFeatures = {
    // tokens and names
    TW_FEATURE(closing_paren_optional_at_end),
    TW_FEATURE(keyword_identifiers),
    TW_FEATURE(format_settings_tails),
    TW_FEATURE(limit_offset_names),
    TW_FEATURE(limit_offset_aliases),
    TW_FEATURE(set_operation_side_modifiers),
    TW_FEATURE(join_extensions),
    TW_FEATURE(aliases_anywhere),
    TW_FEATURE(trailing_comma_in_lists),
    TW_FEATURE(dotted_identifier_list_items),
    TW_FEATURE(brace_query_parameters),
    TW_FEATURE(digit_leading_names),
    TW_FEATURE(dashed_table_names),
    TW_FEATURE(table_name_wildcards),
    TW_FEATURE(keyword_aliases),
    TW_FEATURE(keyword_column_names),
    TW_FEATURE(set_operator_words_as_names),
    TW_FEATURE(numeric_member_access),
    TW_FEATURE(caret_member_names),
    // operators
    TW_FEATURE(question_mark_ternary),
    TW_FEATURE(apply_transformers),
    TW_FEATURE(not_is_unary),
    TW_FEATURE(not_like_as_node),
    TW_FEATURE(caret_is_power),
    TW_FEATURE(dpipe_is_or),
    TW_FEATURE(distance_operator),
    TW_FEATURE(cosine_distance_operator),
    TW_FEATURE(hash_is_xor),
    TW_FEATURE(xor_above_multiplicative),
    TW_FEATURE(bitwise_one_level),
    TW_FEATURE(at_and_factorial_prefix),
    TW_FEATURE(at_is_absolute_value),
    TW_FEATURE(at_sign_columns),
    TW_FEATURE(at_absolute_arithmetic),
    TW_FEATURE(at_named_parameters),
    TW_FEATURE(prior_operator),
    // literals and primaries
    TW_FEATURE(numeric_typed_literals),
    TW_FEATURE(interval_unit_from_string),
    TW_FEATURE(unsigned_typed_literals),
    TW_FEATURE(subscript_array_access),
    TW_FEATURE(colon_json_path),
    TW_FEATURE(colon_path_quoted_keys),
    TW_FEATURE(colon_path_bracket_strings),
    TW_FEATURE(cast_after_is_null),
    TW_FEATURE(global_in),
    TW_FEATURE(like_regexpr),
    TW_FEATURE(regexp_like_operator),
    TW_FEATURE(interpolate_predicate),
    TW_FEATURE(not_in_as_not),
    TW_FEATURE(type_word_literals),
    TW_FEATURE(if_statements),
    TW_FEATURE(exists_as_name),
    TW_FEATURE(current_time_is_localtime),
    TW_FEATURE(format_phrase),
    TW_FEATURE(reserved_word_primaries),
    TW_FEATURE(variadic_arguments),
    TW_FEATURE(charset_introducers),
    TW_FEATURE(hex_like_names),
    TW_FEATURE(bit_value_names),
    TW_FEATURE(hex_string_numbers),
    TW_FEATURE(digit_group_numbers),
    TW_FEATURE(keyword_parameter_names),
    TW_FEATURE(parameterized_aggregates),
    TW_FEATURE(cast_comma_form),
    TW_FEATURE(lambda_is_name),
    TW_FEATURE(current_timestamp_needs_parens),
    TW_FEATURE(dotted_function_names),
    TW_FEATURE(statement_arguments),
    TW_FEATURE(star_like_arguments),
    TW_FEATURE(default_on_conversion_error),
    TW_FEATURE(values_rows_need_parens),
    // FROM items
    TW_FEATURE(generate_series_column),
    TW_FEATURE(table_words_not_aliases),
    TW_FEATURE(keyword_table_aliases),
    TW_FEATURE(partition_after_table),
    TW_FEATURE(with_offset_alias),
    TW_FEATURE(subquery_column_list),
    TW_FEATURE(information_schema_names),
    TW_FEATURE(system_time_after_alias),
    TW_FEATURE(at_snapshot),
    TW_FEATURE(at_before_after_alias),
    TW_FEATURE(final_modifier),
    TW_FEATURE(event_match_clause),
    TW_FEATURE(prefix_aliases),
    TW_FEATURE(own_table_functions),
    TW_FEATURE(explain_in_parens),
    TW_FEATURE(tuple_from_items),
    TW_FEATURE(values_as_name),
    TW_FEATURE(parenthesised_statement_items),
    TW_FEATURE(sample_without_parens),
    TW_FEATURE(sample_value_list),
    // statements and clauses
    TW_FEATURE(own_statement_forms),
    TW_FEATURE(raw_statement_fallback),
    TW_FEATURE(structured_parse_required),
    TW_FEATURE(upsert_and_table_store_statements),
    TW_FEATURE(split_and_flashback_table),
    TW_FEATURE(end_is_commit),
    TW_FEATURE(locking_database_and_query_band),
    TW_FEATURE(rename_command),
    TW_FEATURE(rename_table_statement),
    TW_FEATURE(undrop_and_scripting_blocks),
    TW_FEATURE(optimize_command),
    TW_FEATURE(execute_return_status),
    TW_FEATURE(execute_prepared_statements),
    TW_FEATURE(pipeline_statements),
    TW_FEATURE(backtick_quoted_names),
    TW_FEATURE(quoted_table_paths),
    TW_FEATURE(set_statistics_and_identity_insert),
    TW_FEATURE(insert_into_optional),
    TW_FEATURE(delete_target_then_from),
    TW_FEATURE(dml_top_count),
    TW_FEATURE(shared_add_and_drop),
    TW_FEATURE(added_column_list_places),
    TW_FEATURE(system_versioning_actions),
    TW_FEATURE(set_dashed_names),
    TW_FEATURE(graph_tables),
    TW_FEATURE(function_return_type_word),
    TW_FEATURE(dml_priority_and_ignore),
    TW_FEATURE(statement_words_end_items),
    TW_FEATURE(explain_options),
    TW_FEATURE(on_cluster),
    TW_FEATURE(nulls_auto),
    TW_FEATURE(partition_best),
    TW_FEATURE(with_fill),
    TW_FEATURE(expression_ctes),
    TW_FEATURE(string_cte_aliases),
    TW_FEATURE(order_collate),
    TW_FEATURE(order_by_all),
    TW_FEATURE(trailing_comma_in_select),
    TW_FEATURE(exclude_after_projection),
    TW_FEATURE(unpivot_in_from_list),
    TW_FEATURE(bare_string_aliases),
    TW_FEATURE(string_aliases_after_as),
    TW_FEATURE(string_alias_keeps_comments),
    TW_FEATURE(alias_keyword_text),
    TW_FEATURE(row_alias_columns),
    TW_FEATURE(fetch_keeps_operand_order),
    TW_FEATURE(operation_modifiers),
    TW_FEATURE(unique_is_distinct),
    TW_FEATURE(result_clauses),
    TW_FEATURE(grouping_options),
    TW_FEATURE(timeseries_clause),
    TW_FEATURE(with_totals),
    TW_FEATURE(limit_over),
    TW_FEATURE(limit_by),
    TW_FEATURE(for_browse),
    // data types
    TW_FEATURE(nested_character_as_string),
    TW_FEATURE(integers_as_bigint),
    TW_FEATURE(number_and_varchar2_type_names),
    TW_FEATURE(begin_end_blocks),
    TW_FEATURE(int8_and_float8_type_names),
    // postfix and call forms
    TW_FEATURE(json_object_of_text_arrays),
    TW_FEATURE(dcolon_json_keys),
    TW_FEATURE(bang_is_not),
    TW_FEATURE(tilde_full_match),
    TW_FEATURE(group_concat_separator_argument),
    TW_FEATURE(intersect_binds_tighter),
    TW_FEATURE(bare_intersect_except_keep_duplicates),
    TW_FEATURE(set_operation_clauses_bind_last_operand),
    TW_FEATURE(length_counts_bytes),
    TW_FEATURE(variance_is_population),
    TW_FEATURE(dayofweek_from_sunday_zero),
    TW_FEATURE(extract_dayofweek_from_sunday_one),
    TW_FEATURE(day_of_week_is_iso),
    TW_FEATURE(datepart_weekday_from_sunday_one),
    TW_FEATURE(value_first_convert),
    TW_FEATURE(underscore_interval_spans),
    TW_FEATURE(interval_field_precision),
    TW_FEATURE(limit_all),
    TW_FEATURE(negative_limit_unbounded),
    TW_FEATURE(largest_limit_unbounded),
    TW_FEATURE(arrow_is_lambda),
    TW_FEATURE(json_subcolumn_casts),
    TW_FEATURE(typed_subcolumn_names),
    TW_FEATURE(bang_postfix_forms),
    TW_FEATURE(map_is_subscriptable),
    TW_FEATURE(map_arrow_entries),
    TW_FEATURE(keyword_clause_calls),
    TW_FEATURE(emits_schema),
    TW_FEATURE(dec_and_longdate_type_names),
    TW_FEATURE(list_type_suffix),
    TW_FEATURE(array_type_suffixes),
    TW_FEATURE(raw_type_arguments),
    TW_FEATURE(null_enum_values),
    TW_FEATURE(character_types_as_string),
    TW_FEATURE(bare_timestamp_is_zoned),
    TW_FEATURE(largeint_type),
    // table DDL
    TW_FEATURE(engine_codec_and_projection_ddl),
    TW_FEATURE(column_keys_not_enforced),
    TW_FEATURE(auto_random_table_options),
    TW_FEATURE(generated_without_parens),
    TW_FEATURE(column_encoding_clause),
    TW_FEATURE(string_key_names_and_key_parts),
    TW_FEATURE(index_key_prefix_lengths),
    TW_FEATURE(alter_change_as_text),
    TW_FEATURE(change_column_takes_type),
    TW_FEATURE(untyped_lambda_parameters),
    TW_FEATURE(modify_column_definitions),
    TW_FEATURE(function_return_names_as_types),
    TW_FEATURE(timeseries_key_columns),
    TW_FEATURE(post_name_options_and_index_clauses),
    TW_FEATURE(create_table_source_dialect),
    TW_FEATURE(partition_definitions),
    TW_FEATURE(list_values_without_in),
    TW_FEATURE(properties_and_partition_forms),
    TW_FEATURE(target_lag_and_row_access_policy),
    TW_FEATURE(cluster_by_and_options_entries),
    // function calls
    TW_FEATURE(log_value_first),
    TW_FEATURE(single_argument_log_is_ln),
    TW_FEATURE(random_draws_fraction),
    TW_FEATURE(trim_characters_first),
    TW_FEATURE(unit_word_date_arithmetic),
    TW_FEATURE(type_first_convert),
    TW_FEATURE(type_first_convert_is_cast),
    TW_FEATURE(translate_using),
    TW_FEATURE(plain_zero_argument_aggregates),
    TW_FEATURE(count_if_combinator),
    TW_FEATURE(bitwise_call_chains),
    TW_FEATURE(overlay_call_family),
    TW_FEATURE(extract_call_syntax),
    TW_FEATURE(haystack_first_position),
    TW_FEATURE(loose_window_calls),
    TW_FEATURE(top_n_min_max),
    TW_FEATURE(extra_aggregate_names),
    TW_FEATURE(typed_round_calls),
    TW_FEATURE(interval_unit_conversion),
    TW_FEATURE(pseudocolumns),
    TW_FEATURE(arrow_is_json_access),
    TW_FEATURE(dynamic_identifier_calls),
    TW_FEATURE(builtin_call_checks),
    TW_FEATURE(using_parameters_calls),
    TW_FEATURE(precision_scale_to_number),
    TW_FEATURE(trailing_date_unit_arguments),
    TW_FEATURE(date_trunc_unit_words),
    TW_FEATURE(leading_date_unit_arguments),
    TW_FEATURE(datepart_unit_arguments),
    TW_FEATURE(statement_named_arguments),
    // meanings of the trees read
    TW_FEATURE(pgvector_distance_operators),
    TW_FEATURE(semantics_need_verified_mapping),
    TW_FEATURE(to_date_years_unbounded),
    TW_FEATURE(timestampdiff_counts_elapsed_units),
    TW_FEATURE(constructs_unverified_elsewhere),
    TW_FEATURE(clock_follows_session_settings),
    TW_FEATURE(median_kept_without_null_for_empty),
    TW_FEATURE(format_model_conversions),
    TW_FEATURE(format_takes_dotnet_pattern),
    TW_FEATURE(format_rounds_and_groups_number),
    TW_FEATURE(date_minus_column_untyped),
    TW_FEATURE(bytea_literal_formats),
    TW_FEATURE(postgresql_family_constructs),
    TW_FEATURE(char_without_length_is_text),
    TW_FEATURE(distinct_on_null_key_first),
    TW_FEATURE(quoted_hex_form_kept),
    TW_FEATURE(table_option_equals_optional),
    TW_FEATURE(tablespace_clause),
    TW_FEATURE(rowid_table_options),
    TW_FEATURE(hive_ddl_backslash_strings),
    TW_FEATURE(openrowset_bulk_calls),
};

#undef TW_FEATURE

// Every field but the one-byte concat_binding is a bool, so the record's size
// is its number of features and that byte: a feature added without a line in
// the list above fails here.
TEST(FeatureRows, ListCoversEveryFeature) {
  // Pointers to members can be compared for equality but have no order, so they can't be sorted.
  // Applying each one to a single object turns it into an ordinary address, which can be. Two
  // entries for the same field give the same address.
  std::vector<const bool*> fields;
  // Only the addresses of its fields are used; the values they hold play no part in this test.
  const ParserFeatures probe;
  for (const Feature& f : kFeatures) fields.push_back(&(probe.*f.field));
  // adjacent_find sees only neighbours, so equal addresses have to be brought side by side first.
  std::sort(fields.begin(), fields.end());
  // The size comparison below can't do without this check: if one feature were listed twice and
  // another left out, the count would still come out right.
  EXPECT_TRUE(std::adjacent_find(fields.begin(), fields.end()) == fields.end())
      << "a feature is listed twice";
  // The sum below counts the binding as one byte. A wider enum would also bring alignment padding
  // into the struct, and its size would no longer tell how many features there are.
  static_assert(sizeof(ConcatBinding) == 1);
  // With three bool fields and the binding, the struct would take 4 bytes and the list would need
  // 3 entries: 3 + 1 = 4. A fourth bool without a line in the list makes the right side 5 while
  // the left stays at 4. The same happens when a field of another type is added, so such a field
  // needs its own term here.
  EXPECT_EQ(fields.size() + sizeof(ConcatBinding), sizeof(ParserFeatures));
}

// Where || binds: below + and * in the PostgreSQL family and DuckDB, above
// them in SQLite, with + elsewhere (a child row inherits its parent's).
TEST(FeatureRows, ConcatBindingFollowsTheEngines) {
  // The binding decides how mixed operators group. Under BelowAdditive, a || b + c reads as a ||
  // (b + c); under AboveMultiplicative, a || b * c reads as (a || b) * c. Redshift is listed next
  // to PostgreSQL to show that the value reaches a child row.
  const std::vector<std::pair<D, ConcatBinding>> cases = {
      {D::PostgreSQL, ConcatBinding::BelowAdditive}, {D::Redshift, ConcatBinding::BelowAdditive},
      {D::DuckDB, ConcatBinding::BelowAdditive},     {D::SQLite, ConcatBinding::AboveMultiplicative},
      {D::Generic, ConcatBinding::Additive},         {D::MySQL, ConcatBinding::Additive},
      {D::Oracle, ConcatBinding::Additive},          {D::Snowflake, ConcatBinding::Additive},
  };
  for (const auto& [dialect, binding] : cases) {
    // The record checked by the next test holds bool features only, so a binding is pinned here
    // and not there. A dialect whose row sets its own binding needs a line in the table above.
    EXPECT_EQ(parser_features(dialect).concat_binding, binding) << dialect_name(dialect);
  }
}

// Builds the full set of feature and dialect pairs from the live rows, then hands it to
// check_record in one piece. Nothing is compared inside the loops, so one run covers all features
// and dialects, however many pairs have changed.
TEST(FeatureRows, EveryFeatureRowMatchesTheRecord) {
  test_support::RecordFindings found;
  found.comments = {
      "The parser feature rows: each feature of ParserFeatures with each dialect where it is on",
      "(a feature on nowhere is written with \"nowhere\").",
      "Checked by tests/cpp/parser/features_test.cpp; rewrite with: bash scripts/record-tests.sh",
  };
  // The figure is taken from the list, whose completeness ListCoversEveryFeature checks; a feature
  // without an entry there would be absent from both the figure and the pairs.
  found.figures = {test_support::RecordFigure{"features", kFeatures.size(), false}};
  for (const Feature& f : kFeatures) {
    // Reset for each feature, since it decides whether that feature gets a nowhere entry after its
    // dialects have been tried.
    bool anywhere = false;
    // Walks the dialects by number, so the enumerators of DialectType have to run from 0 to
    // kDialectCount - 1 without gaps for the cast to give a real dialect each time.
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      const D d = static_cast<D>(i);
      // The inner parentheses are needed: ! binds tighter than .* and would otherwise be applied
      // to the row instead of the flag.
      if (!(parser_features(d).*f.field)) continue;
      anywhere = true;
      // The key holds the whole fact, feature, tab, dialect, and the value stays empty. A flag
      // that flips is thus an entry gained or lost, not an entry whose value changed. Both names
      // are string views, which are copied into strings so that they can be joined.
      found.entries.emplace(std::string(f.name) + '\t' + std::string(dialect_name(d)), "");
    }
    // Keeps a feature that is off in every dialect visible in the record. When such a feature is
    // first switched on for one dialect, its nowhere entry disappears and one pair appears, so the
    // change shows on both sides.
    if (!anywhere) found.entries.emplace(std::string(f.name) + "\tnowhere", "");
  }
  test_support::check_record("parser_features.txt", found, "feature row entry");
}

// Dialects whose parser reads every construct by the common rules.
TEST(FeatureRows, DialectsWithoutDeviationsHaveTheBaseRow) {
  // A default-constructed ParserFeatures is the common row. The test pins that these dialects set
  // nothing of their own, not what the defaults are; the bool values themselves are held by the
  // record.
  const ParserFeatures base;
  for (D d : {D::Druid, D::DataFusion}) {
    // The assertion below compares whole rows and can't say which dialect it was on, so the trace
    // adds the name to a failure.
    SCOPED_TRACE(std::string(dialect_name(d)));
    EXPECT_TRUE(parser_features(d) == base);
  }
}

// A parser takes its dialect's row; with no dialect it reads the generic row.
TEST(FeatureRows, ParserReadsItsDialectsRow) {
  // The empty optional comes first and has to end at the same row as an explicit Generic. The
  // other two are dialects with names of their own, so a parser that ignored its options and took
  // the generic row would fail on them.
  for (std::optional<D> d : {std::optional<D>{}, std::optional<D>{D::Generic},
                             std::optional<D>{D::ClickHouse}, std::optional<D>{D::Databricks}}) {
    ParserOptions options;
    options.dialect = d;
    // Both ways of building a parser are tried, since each has to pick the row from the options.
    // An empty token list is enough because nothing is parsed; only features() is read.
    Parser owned = Parser::from_owned_tokens({}, options);
    Parser ranged({}, std::nullopt, options, nullptr);
    // Bound by reference because the checks below compare addresses. A copy of the row would hold
    // equal values at another address and fail them.
    const ParserFeatures& want = parser_features(d.value_or(D::Generic));
    // Comparing addresses asks for more than equal values: the parser has to refer to the shared
    // row itself. It also means that parser_features must return the same object each time it is
    // called for a dialect, not a row built afresh.
    EXPECT_EQ(&owned.features(), &want);
    EXPECT_EQ(&ranged.features(), &want);
  }
}

}  // namespace
}  // namespace tarnwick
