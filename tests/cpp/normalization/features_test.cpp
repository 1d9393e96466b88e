// The normalization and analysis feature rows: each switch is on exactly in
// the dialects listed, so a switch that leaks from a parent's row to a child
// (or is lost by one) fails here, as does a list of own calls the search by
// halves cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "normalization/features.h"
#include "scope/features.h"

namespace tarnwick {
namespace {

using D = DialectType;

// One line of a switch table, generic over the row type so that the same table shape serves both
// the normalization and the analysis features. A line is a complete statement about one flag: the
// dialects it names must have it on, and all others must have it off.
template <class Row>
struct Switch {
  // Used in the failure message only. Nothing ties this text to the member pointer beside it, so a
  // copied line needs both changed, or the failure is reported under the wrong name.
  std::string_view name;
  // A pointer to a bool member of the row. Renaming or removing the field breaks the build here
  // instead of silently dropping the check.
  bool Row::*field;
  // The full set of holders, not a sample. Order and repeats do not matter, as the list is only
  // searched, and an empty list would require the flag to be off in every dialect.
  std::vector<D> dialects;
};

// Compares each listed flag with the row of every dialect, in both directions. With
// date_add_counts_days listed for Hive and Spark, Hive must read true, and Databricks must read
// false even if its row was built from Spark's. row_of is any callable that takes a dialect and
// returns its row.
template <class Row, class RowOf>
void expect_switches(const std::vector<Switch<Row>>& switches, RowOf row_of) {
  // A flag that has no line in the table is not looked at, so a new field is covered only once a
  // line is added for it.
  for (const Switch<Row>& s : switches) {
    // Walking the whole enum rather than the listed dialects is what finds a leaked flag. A newly
    // added dialect is checked at once and is expected to have every switch off until it is
    // listed.
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      // This relies on the enumerators running from 0 to kDialectCount - 1 without gaps, in the
      // same order as kDialectNames.
      const D d = static_cast<D>(i);
      const bool expected = std::find(s.dialects.begin(), s.dialects.end(), d) != s.dialects.end();
      // The member pointer operator binds more loosely than the call and the dot, so this reads as
      // the row of d, then the member that s.field points to. EXPECT rather than ASSERT lets one
      // run report every wrong pair of switch and dialect.
      EXPECT_EQ(row_of(d).*s.field, expected) << s.name << " for " << kDialectNames[i];
    }
  }
}

using N = NormalizationFeatures;

// Changing which dialects hold a flag means changing its line here in the same step. Related
// dialects are listed one by one on purpose of the check: concat_guarded_for_null_operands names
// both TSQL and Fabric, while unsigned_tinyint_and_money_types names TSQL alone, so Fabric must
// have that one off.
TEST(NormalizationFeatures, SwitchesAreOnWhereListed) {
  // Some lines depend on each other in meaning but are checked separately. For example,
  // truncate_needs_digits holds for MySQL, SingleStore and TiDB, all of which also hold
  // trunc_as_truncate, whereas Trino, Presto and Athena hold only the latter. Editing one list
  // does not adjust the other.
  const std::vector<Switch<N>> switches = {
      {"date_add_with_unit", &N::date_add_with_unit, {D::Spark}},
      {"date_add_counts_days", &N::date_add_counts_days, {D::Hive, D::Spark}},
      {"dateadd_casts_text_to_datetime2", &N::dateadd_casts_text_to_datetime2, {D::TSQL}},
      {"timestamp_casts_as_datetime", &N::timestamp_casts_as_datetime, {D::MySQL, D::TiDB, D::SingleStore}},
      {"json_path_keys_double_quoted", &N::json_path_keys_double_quoted, {D::MySQL}},
      {"add_months_is_month_interval",
       &N::add_months_is_month_interval,
       {D::MySQL, D::Doris, D::StarRocks, D::SingleStore, D::TiDB}},
      {"add_months_keeps_month_end",
       &N::add_months_keeps_month_end,
       {D::Oracle, D::Snowflake, D::Redshift, D::Hive}},
      {"regexp_match_parameters", &N::regexp_match_parameters, {D::Oracle}},
      {"string_call_literals_converted", &N::string_call_literals_converted, {D::MySQL, D::TiDB}},
      {"string_call_literals_typed",
       &N::string_call_literals_typed,
       {D::PostgreSQL, D::DuckDB, D::SQLite, D::TSQL, D::Fabric}},
      {"substring_positions_from_first",
       &N::substring_positions_from_first,
       {D::PostgreSQL, D::DuckDB, D::TSQL, D::Fabric}},
      {"concat_ws_null_arguments_guarded", &N::concat_ws_null_arguments_guarded, {D::Trino}},
      {"length_drops_trailing_spaces", &N::length_drops_trailing_spaces, {D::TSQL, D::Fabric}},
      {"empty_text_is_null", &N::empty_text_is_null, {D::Oracle}},
      {"search_from_low_start_from_first", &N::search_from_low_start_from_first, {D::TSQL, D::Fabric}},
      {"search_from_negative_start_backwards", &N::search_from_negative_start_backwards, {D::Oracle}},
      {"concat_operator_skips_nulls", &N::concat_operator_skips_nulls, {D::Oracle}},
      {"concat_guarded_for_null_operands",
       &N::concat_guarded_for_null_operands,
       {D::TSQL, D::Fabric, D::Oracle}},
      {"concat_of_two_only", &N::concat_of_two_only, {D::Oracle}},
      {"substring_zero_start_is_first", &N::substring_zero_start_is_first, {D::BigQuery}},
      // MySQL's CONCAT, and that of the engines that read MySQL's but for
      // Doris and StarRocks, is NULL for a NULL operand.
      {"concat_null_operand_gives_null",
       &N::concat_null_operand_gives_null,
       {D::MySQL, D::TiDB, D::SingleStore, D::Snowflake, D::BigQuery, D::Hive, D::Spark, D::Databricks,
        D::Trino, D::Presto, D::Athena, D::Dune, D::ClickHouse}},
      {"concat_ws_varchar_operands", &N::concat_ws_varchar_operands, {D::Trino, D::Presto, D::Athena}},
      {"ascii_test_as_regex_match",
       &N::ascii_test_as_regex_match,
       {D::PostgreSQL, D::Redshift, D::Materialize, D::RisingWave}},
      {"regexp_replace_position_then_occurrence",
       &N::regexp_replace_position_then_occurrence,
       {D::PostgreSQL}},
      {"no_lateral_output_aliases", &N::no_lateral_output_aliases, {D::PostgreSQL}},
      {"array_sum_by_reduce", &N::array_sum_by_reduce, {D::Trino}},
      {"unsigned_tinyint_and_money_types", &N::unsigned_tinyint_and_money_types, {D::TSQL}},
      {"wide_integer_literals_are_decimal", &N::wide_integer_literals_are_decimal, {D::TSQL}},
      {"nanosecond_timestamps", &N::nanosecond_timestamps, {D::Snowflake}},
      {"datediff_counts_date_boundaries", &N::datediff_counts_date_boundaries, {D::Snowflake}},
      {"datediff_unit_last", &N::datediff_unit_last, {D::SQLite}},
      {"date_trunc_gives_dates", &N::date_trunc_gives_dates, {D::ClickHouse}},
      {"strftime_format_first", &N::strftime_format_first, {D::SQLite}},
      {"to_timestamp_reads_epoch_seconds",
       &N::to_timestamp_reads_epoch_seconds,
       {D::DuckDB, D::PostgreSQL, D::Redshift}},
      {"timestamp_literals_are_instants", &N::timestamp_literals_are_instants, {D::BigQuery}},
      {"nulls_placed_by_key_type", &N::nulls_placed_by_key_type, {D::Vertica}},
      {"nulls_order_by_extra_key", &N::nulls_order_by_extra_key, {D::MySQL, D::TiDB}},
      {"case_sensitive_call_names", &N::case_sensitive_call_names, {D::ClickHouse}},
      {"current_schema_is_main", &N::current_schema_is_main, {D::SQLite}},
      {"current_schema_keyword", &N::current_schema_keyword, {D::PostgreSQL}},
      {"current_schemas_call", &N::current_schemas_call, {D::Snowflake}},
      {"bounded_random_as_uniform", &N::bounded_random_as_uniform, {D::Snowflake}},
      {"fraction_division_casts_to_real", &N::fraction_division_casts_to_real, {D::SQLite}},
      {"division_by_zero_is_null", &N::division_by_zero_is_null, {D::SQLite}},
      {"like_call_pattern_first", &N::like_call_pattern_first, {D::SQLite}},
      {"regexp_matches_search", &N::regexp_matches_search, {D::DuckDB}},
      {"string_casts_as_text", &N::string_casts_as_text, {D::DuckDB}},
      {"regexp_extract_as_substr", &N::regexp_extract_as_substr, {D::Snowflake}},
      {"regexp_extract_third_is_position", &N::regexp_extract_third_is_position, {D::BigQuery}},
      {"file_format_as_stored_as", &N::file_format_as_stored_as, {D::Hive}},
      {"storage_options_dropped", &N::storage_options_dropped, {D::DuckDB}},
      {"external_tables_missing", &N::external_tables_missing, {D::Trino, D::Presto, D::DuckDB}},
      {"overlay_as_substrings",
       &N::overlay_as_substrings,
       {D::MySQL, D::TiDB, D::SingleStore, D::Doris, D::StarRocks, D::SQLite, D::DuckDB, D::Hive, D::Trino,
        D::Presto, D::Athena, D::Dune, D::BigQuery, D::Snowflake, D::Redshift, D::Oracle}},
      {"array_length_null_when_empty", &N::array_length_null_when_empty, {D::PostgreSQL, D::Redshift}},
      {"zoned_instants_as_timestamptz", &N::zoned_instants_as_timestamptz, {D::DuckDB}},
      {"identity_columns_not_null", &N::identity_columns_not_null, {D::PostgreSQL}},
      {"array_columns_untyped", &N::array_columns_untyped, {D::Snowflake}},
      {"index_nulls_written_out", &N::index_nulls_written_out, {D::PostgreSQL}},
      {"bare_decimal_is_narrow", &N::bare_decimal_is_narrow, {D::DuckDB}},
      {"unsigned_integer_types", &N::unsigned_integer_types, {D::DuckDB, D::ClickHouse}},
      {"integer_cast_words",
       &N::integer_cast_words,
       {D::Generic, D::MySQL, D::Doris, D::StarRocks, D::SingleStore, D::TiDB}},
      {"int64_type_names", &N::int64_type_names, {D::BigQuery}},
      {"floats_are_one_type", &N::floats_are_one_type, {D::Snowflake}},
      {"array_concat_of_two", &N::array_concat_of_two, {D::Redshift}},
      {"array_literals_as_call", &N::array_literals_as_call, {D::Redshift}},
      {"uuid_cast_to_text", &N::uuid_cast_to_text, {D::DuckDB}},
      {"round_guarded", &N::round_guarded, {D::ClickHouse}},
      {"series_projections_as_unnest", &N::series_projections_as_unnest, {D::BigQuery}},
      {"straight_join_reserved", &N::straight_join_reserved, {D::MySQL}},
      {"trim_position_written", &N::trim_position_written, {D::ClickHouse}},
      {"arg_max_calls", &N::arg_max_calls, {D::DuckDB}},
      {"string_agg_as_group_concat",
       &N::string_agg_as_group_concat,
       {D::MySQL, D::Doris, D::StarRocks, D::SingleStore, D::TiDB, D::SQLite}},
      {"within_group_joins_without_separator",
       &N::within_group_joins_without_separator,
       {D::Snowflake, D::Oracle}},
      {"desc_keys_sort_nulls_last",
       &N::desc_keys_sort_nulls_last,
       {D::DuckDB, D::Hive, D::Spark, D::Databricks}},
      {"calls_routed_by_source_table", &N::calls_routed_by_source_table, {D::BigQuery}},
      {"percentile_cont_value_and_fraction", &N::percentile_cont_value_and_fraction, {D::BigQuery}},
      {"regexp_replace_replaces_all",
       &N::regexp_replace_replaces_all,
       {D::Redshift, D::BigQuery, D::Snowflake, D::Oracle, D::Hive, D::Spark, D::Databricks, D::Trino,
        D::Presto, D::Athena, D::Dune, D::ClickHouse}},
      {"regexp_replacement_dollar_groups",
       &N::regexp_replacement_dollar_groups,
       {D::Hive, D::Spark, D::Databricks, D::Trino, D::Presto, D::Athena, D::Dune}},
      {"regexp_replace_fifth_is_parameters", &N::regexp_replace_fifth_is_parameters, {D::Redshift}},
      {"hex_of_text_as_encode", &N::hex_of_text_as_encode, {D::PostgreSQL}},
      {"hex_of_bytes_is_hex", &N::hex_of_bytes_is_hex, {D::SQLite}},
      {"time_formats_spelled_out", &N::time_formats_spelled_out, {D::Generic}},
      {"nvl2_call",
       &N::nvl2_call,
       {D::Snowflake, D::Spark, D::Redshift, D::Oracle, D::Databricks, D::Teradata, D::Vertica}},
      {"xor_call_as_caret", &N::xor_call_as_caret, {D::BigQuery, D::PostgreSQL, D::Redshift}},
      {"xor_call_as_operator", &N::xor_call_as_operator, {D::MySQL, D::Doris, D::StarRocks, D::SingleStore}},
      {"current_schema_as_schema_call",
       &N::current_schema_as_schema_call,
       {D::MySQL, D::Doris, D::StarRocks}},
      {"schema_name_as_schema_call", &N::schema_name_as_schema_call, {D::MySQL, D::SingleStore}},
      {"current_version_kept", &N::current_version_kept, {D::Snowflake, D::Databricks, D::StarRocks}},
      {"trunc_as_truncate",
       &N::trunc_as_truncate,
       {D::MySQL, D::SingleStore, D::TiDB, D::Trino, D::Presto, D::Athena}},
      {"truncate_needs_digits", &N::truncate_needs_digits, {D::MySQL, D::SingleStore, D::TiDB}},
      {"json_query_as_arrow", &N::json_query_as_arrow, {D::DuckDB, D::SQLite}},
      {"array_concat_as_concat",
       &N::array_concat_as_concat,
       {D::Hive, D::Spark, D::Databricks, D::Trino, D::Presto}},
      {"decode_call",
       &N::decode_call,
       {D::Snowflake, D::Spark, D::Redshift, D::Oracle, D::Databricks, D::Teradata, D::Vertica}},
      {"char_call", &N::char_call, {D::MySQL, D::TSQL, D::SingleStore, D::SQLite, D::TiDB, D::ClickHouse}},
      {"date_trunc_takes_zone", &N::date_trunc_takes_zone, {D::PostgreSQL, D::ClickHouse}},
      {"to_json_string_as_to_json", &N::to_json_string_as_to_json, {D::Snowflake, D::Spark, D::Databricks}},
      {"ascii_test_as_regexp_like_call",
       &N::ascii_test_as_regexp_like_call,
       {D::MySQL, D::SingleStore, D::TiDB}},
      {"hex_digits_upper_case",
       &N::hex_digits_upper_case,
       {D::MySQL, D::TiDB, D::Doris, D::StarRocks, D::SingleStore, D::SQLite, D::DuckDB, D::Trino, D::Presto,
        D::Athena, D::Dune, D::Hive, D::Spark, D::Databricks, D::ClickHouse}},
      {"hex_only_upper_case", &N::hex_only_upper_case, {D::MySQL, D::TiDB, D::SingleStore}},
      {"to_hex_lower_case", &N::to_hex_lower_case, {D::PostgreSQL, D::Redshift}},
      {"approx_percentile_of_one_level",
       &N::approx_percentile_of_one_level,
       {D::Trino, D::Presto, D::Athena, D::Hive, D::Spark, D::Databricks, D::Snowflake}},
      {"parse_json_dropped", &N::parse_json_dropped, {D::MySQL, D::SQLite, D::Doris, D::StarRocks}},
      {"map_of_key_and_value_arrays", &N::map_of_key_and_value_arrays, {D::DuckDB, D::Trino, D::Presto}},
      {"map_of_alternating_arguments",
       &N::map_of_alternating_arguments,
       {D::Hive, D::Spark, D::ClickHouse, D::Databricks, D::StarRocks}},
      {"aggregate_as_reduce", &N::aggregate_as_reduce, {D::DuckDB, D::Hive, D::Trino, D::Presto}},
      {"sha2_call", &N::sha2_call, {D::Spark, D::Redshift}},
      {"mod_operator",
       &N::mod_operator,
       {D::PostgreSQL, D::Snowflake, D::DuckDB, D::Trino, D::Presto, D::TSQL, D::Athena, D::Fabric, D::Hive,
        D::Spark, D::Databricks}},
      {"regexp_extract_group_argument",
       &N::regexp_extract_group_argument,
       {D::DuckDB, D::Trino, D::Presto, D::Athena}},
  };
  // The function itself is passed as row_of, so the row is looked up anew for each pair of switch
  // and dialect.
  expect_switches(switches, normalization_features);
}

// The field holds a call name rather than a flag, so the switch table cannot express it. The
// expected name is worked out per dialect and then compared for all of them.
TEST(NormalizationFeatures, BytesHexCallsAreHeldWhereListed) {
  // Keyed by name, since several dialects share TO_HEX. Keeping the list in a named variable also
  // keeps its backing array alive for the loops below.
  const std::initializer_list<std::pair<std::string_view, std::vector<D>>> calls = {
      {"TO_HEX", {D::Trino, D::Presto, D::Athena, D::Dune, D::Redshift}},
      {"HEX_ENCODE", {D::Snowflake}},
      {"RAWTOHEX", {D::Oracle}},
  };
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    // Declared inside the loop so that it starts empty for each dialect. Declared outside, the
    // name found for one dialect would carry over to the next one that is not listed.
    std::string_view expected;
    // There is no early exit, so a dialect entered under two names would be expected to hold the
    // later one. As written, no dialect appears twice.
    for (const auto& [name, holders] : calls) {
      for (D h : holders) {
        if (h == d) expected = name;
      }
    }
    // An unlisted dialect is compared with the empty view, so a hex call name inherited by mistake
    // fails here just as a wrong name does.
    EXPECT_EQ(normalization_features(d).bytes_hex_call, expected) << kDialectNames[i];
  }
}

// Two unrelated fields share this test. Each has its own loop, so a failure in the first does not
// keep the second from being checked.
TEST(NormalizationFeatures, PartitionClausesAndTimestampLiteralCastsAreHeldWhereListed) {
  using P = PartitionClause;
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    // Hive is set apart from Spark and Databricks: it must have ColumnDefinitions, while those two
    // must have ColumnNames. Everything else falls through to Other, so a dialect that took over
    // Hive's value would fail.
    const P expected = d == D::Hive                          ? P::ColumnDefinitions
                       : d == D::Spark || d == D::Databricks ? P::ColumnNames
                                                             : P::Other;
    EXPECT_EQ(normalization_features(d).partition_clause, expected) << kDialectNames[i];
  }
  using L = TimestampLiteralCast;
  // Each dialect belongs to at most one form. TSQL and Fabric share one, as do Spark and
  // Databricks, while MySQL stands apart from StarRocks, SingleStore and TiDB, which take the
  // plain DatetimeCast.
  const std::initializer_list<std::pair<L, std::vector<D>>> forms = {
      {L::InstantCallOrDatetimeCast, {D::MySQL}},
      {L::DatetimeCast, {D::BigQuery, D::StarRocks, D::SingleStore, D::TiDB}},
      {L::NtzUnlessOwnOrInstant, {D::Snowflake}},
      {L::ZonedForInstantsAndOffsets, {D::DuckDB}},
      {L::NtzUnlessInstant, {D::Spark, D::Databricks}},
      {L::Datetime2Cast, {D::TSQL, D::Fabric}},
      {L::NullableDateTimeCast, {D::ClickHouse}},
  };
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    // The fallback here is TimestampCast, not Other, which is why this loop is written out rather
    // than left to expect_styles. PostgreSQL, for instance, matches no list and must keep
    // TimestampCast, while TiDB ends with DatetimeCast.
    L expected = L::TimestampCast;
    for (const auto& [form, dialects] : forms) {
      // Later matches overwrite earlier ones, so the order of the forms would matter only if a
      // dialect were listed twice.
      if (std::find(dialects.begin(), dialects.end(), d) != dialects.end()) expected = form;
    }
    EXPECT_EQ(normalization_features(d).timestamp_literal_cast, expected) << kDialectNames[i];
  }
}

// The node step of a source's own is the one source's: no other dialect
// runs it, and the source's row does not leak it to another row.
TEST(NormalizationFeatures, OwnNodeStepStaysWithItsSource) {
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    // Both sides are plain booleans: whether a step is present, and whether the dialect is
    // Vertica. The check covers presence alone and says nothing about which step Vertica's row
    // points to.
    EXPECT_EQ(normalization_features(d).own_node_step != nullptr, d == D::Vertica) << kDialectNames[i];
  }
}

// A style of calls is held by exactly the dialects listed (every other
// dialect has Other): a style a child inherits from its parent's row without
// writing those calls fails here.
template <class Style>
void expect_styles(Style N::*field, std::initializer_list<std::pair<Style, std::vector<D>>> styles) {
  // Usable only for an enum that has an enumerator called Other, because that is the value
  // expected of unlisted dialects. Fields with a different fallback go through expect_held or a
  // loop of their own.
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    // Reset for each dialect, so a style matched for the previous one cannot carry over.
    Style expected = Style::Other;
    for (const auto& [style, dialects] : styles) {
      // The search goes on after a match. A dialect placed under two styles would therefore be
      // held to the last of them, with no warning about the repeat.
      if (std::find(dialects.begin(), dialects.end(), d) != dialects.end()) expected = style;
    }
    // The message gives the dialect but not the field. Where a test calls this helper twice, the
    // enum type of the compared values tells the two apart.
    EXPECT_EQ(normalization_features(d).*field, expected) << kDialectNames[i];
  }
}

// Every style in this list has a single holder. Spark, Databricks, Trino and TiDB are absent, so
// they must read Other even though related dialects such as Hive and MySQL have a style.
TEST(NormalizationFeatures, DateCallStylesAreHeldWhereListed) {
  using S = DateCallStyle;
  // Style is deduced from the member pointer alone, since nested braces give the compiler no type
  // to deduce from. The same holds for the other calls of expect_styles.
  expect_styles(&N::date_call_style, {
                                         {S::TextIntervalSums, {D::PostgreSQL}},
                                         {S::DateAddIntervalNodes, {D::MySQL}},
                                         {S::DatetimeIntervalCalls, {D::BigQuery}},
                                         {S::DateaddOfTimestamps, {D::Snowflake}},
                                         {S::IntervalValueSums, {D::DuckDB}},
                                         {S::DayAndMonthCalls, {D::Hive}},
                                         {S::DateaddAsGiven, {D::Redshift}},
                                         {S::DateModifiers, {D::SQLite}},
                                         {S::UnitWordCalls, {D::ClickHouse}},
                                         {S::JavaPatternToDate, {D::Drill}},
                                     });
}

// Three dialects have flag letters of their own. Redshift and TiDB are the kind of row to watch:
// both must read Other, not the value of PostgreSQL or MySQL.
TEST(NormalizationFeatures, RegexpFlagLettersAreHeldWhereListed) {
  using R = RegexpFlagLetters;
  expect_styles(&N::regexp_flag_letters, {
                                             {R::PostgresFlags, {D::PostgreSQL}},
                                             {R::DotAllOptions, {D::DuckDB}},
                                             {R::MatchType, {D::MySQL}},
                                         });
}

TEST(NormalizationFeatures, PatternSubstringFormsAreHeldWhereListed) {
  using P = PatternSubstringForm;
  // DuckDB and ClickHouse share one form, and Trino, Presto and Athena another. Dune is not in the
  // second group, so it is expected to read Other, unlike in the tables where it is listed beside
  // Trino.
  expect_styles(&N::pattern_substring_form, {
                                                {P::ExtractGroupUnderMatch, {D::DuckDB, D::ClickHouse}},
                                                {P::ExtractGroup, {D::Trino, D::Presto, D::Athena}},
                                                {P::SubstrWholeMatch, {D::MySQL}},
                                            });
}

// Kept is a listed style here and not the fallback. PostgreSQL, which appears in no list, must
// therefore read Other, and giving it Kept would fail the test.
TEST(NormalizationFeatures, AddMonthsDayKeptFormsAreHeldWhereListed) {
  using A = AddMonthsDayKept;
  // Hive and Oracle each take days back in their own form, while Spark and Databricks are under
  // Kept. A value passed from Hive's row to Spark's would show up here.
  expect_styles(&N::add_months_day_kept, {
                                             {A::Kept,
                                              {D::BigQuery, D::Snowflake, D::Spark, D::Trino, D::Presto,
                                               D::Redshift, D::TSQL, D::Databricks, D::Athena, D::Fabric}},
                                             {A::DaysTakenBack, {D::Oracle}},
                                             {A::DaysTakenBackByDateSub, {D::Hive}},
                                         });
}

// One holder for each style, so no two dialects may share a value other than Other. Redshift,
// Spark, Databricks and Trino are all expected to read Other.
TEST(NormalizationFeatures, ArrayCallStylesAreHeldWhereListed) {
  using A = ArrayCallStyle;
  expect_styles(&N::array_call_style, {
                                          {A::CardinalityCalls, {D::PostgreSQL}},
                                          {A::ListCalls, {D::DuckDB}},
                                          {A::CamelCaseArrayCalls, {D::ClickHouse}},
                                          {A::SortArrayCalls, {D::Hive}},
                                          {A::ArrayConstructCalls, {D::Snowflake}},
                                          {A::GenerateArrayCalls, {D::BigQuery}},
                                          {A::SeriesWithStart, {D::SQLite}},
                                      });
}

// JSON calls and digest calls are separate fields checked one after the other. Snowflake, BigQuery
// and DuckDB have a style in both, while PostgreSQL, Redshift and ClickHouse have one for JSON
// only and must read Other for digests.
TEST(NormalizationFeatures, JsonAndDigestCallStylesAreHeldWhereListed) {
  using J = JsonCallStyle;
  // PostgreSQL and Redshift have different styles, so a Redshift row that simply kept PostgreSQL's
  // value fails.
  expect_styles(&N::json_call_style, {
                                         {J::ExtractPathCalls, {D::PostgreSQL}},
                                         {J::ExtractPathTextCalls, {D::Redshift}},
                                         {J::VariantCalls, {D::Snowflake}},
                                         {J::ToJsonStringCalls, {D::BigQuery}},
                                         {J::JsonTextCasts, {D::DuckDB}},
                                         {J::CamelCaseJsonCalls, {D::ClickHouse}},
                                     });
  using G = DigestCallStyle;
  // Adding a digest style to another dialect needs an entry here as well, since absence from the
  // list is itself a claim that the dialect reads Other.
  expect_styles(&N::digest_call_style, {
                                           {G::BinaryDigestCalls, {D::Snowflake}},
                                           {G::HexTextDigests, {D::DuckDB}},
                                           {G::ToHexOfBytes, {D::BigQuery}},
                                       });
}

// The fallback is Kept, while expect_styles would expect Other, so the expected value is built by
// hand for each dialect.
TEST(NormalizationFeatures, IntegerDivisionFormsAreHeldWhereListed) {
  using F = IntegerDivisionForm;
  // The integer division node: MySQL's operator, the others' own forms of it.
  const DialectSet node_writers{D::MySQL, D::Oracle, D::Snowflake, D::Redshift,
                                D::Trino, D::Presto, D::Athena,    D::Dune};
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    // The three single dialects are not in node_writers, so the order of the tests does not affect
    // the result. MySQL reaches the set and gets DivOperator; TiDB is in neither place and ends at
    // Kept, as do PostgreSQL and Spark.
    const F expected = d == D::BigQuery           ? F::DivCallAsNumeric
                       : d == D::DuckDB           ? F::FloorDivOfMultiple
                       : d == D::SQLite           ? F::TruncatedRealQuotient
                       : node_writers.contains(d) ? F::DivOperator
                                                  : F::Kept;
    EXPECT_EQ(normalization_features(d).integer_division_form, expected) << kDialectNames[i];
  }
}

// Most of these names belong to one dialect, and the rest of the rows must hold the fallback. This
// guards against a name that one dialect spells being written for a relative that does not have
// it.
TEST(NormalizationFeatures, CallNamesStayWithTheDialectThatSpellsThem) {
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    // Bound once per dialect, as all the comparisons below read the same row.
    const NormalizationFeatures& f = normalization_features(d);
    EXPECT_EQ(f.iso_week_call_name, d == D::Snowflake ? "WEEKISO" : "") << kDialectNames[i];
    EXPECT_EQ(f.sysdate_name, d == D::Vertica ? "GETDATE" : "") << kDialectNames[i];
    EXPECT_EQ(f.version_call_name, d == D::SQLite ? "SQLITE_VERSION" : "") << kDialectNames[i];
    EXPECT_EQ(f.to_base64_name, d == D::Hive ? "BASE64" : "") << kDialectNames[i];
    EXPECT_EQ(f.from_base64_name, d == D::Hive ? "UNBASE64" : "") << kDialectNames[i];
    // Redshift and ClickHouse spell the name in different letter case, and the comparison is
    // exact, so folding either one to a common case would fail.
    EXPECT_EQ(f.farm_fingerprint_name, d == D::Redshift     ? "FARMFINGERPRINT64"
                                       : d == D::ClickHouse ? "farmFingerprint64"
                                                            : "")
        << kDialectNames[i];
    // Here the fallback is itself a name: a dialect not mentioned must hold LEVENSHTEIN.
    // PostgreSQL and DuckDB are the two exceptions, so a new dialect needs this field filled in to
    // pass, unlike the fields around it.
    EXPECT_EQ(f.capped_levenshtein_name, d == D::PostgreSQL ? "LEVENSHTEIN_LESS_EQUAL"
                                         : d == D::DuckDB   ? ""
                                                            : "LEVENSHTEIN")
        << kDialectNames[i];
    EXPECT_EQ(f.round_half_even_name, d == D::DuckDB ? "ROUND_EVEN" : "") << kDialectNames[i];
    EXPECT_EQ(f.month_end_add_months_name, d == D::Hana ? "ADD_MONTHS_LAST" : "") << kDialectNames[i];
    EXPECT_EQ(f.logical_xor_name, d == D::Snowflake ? "BOOLXOR" : "") << kDialectNames[i];
    // The same field is checked again through expect_held in the test of text and aggregate forms.
    // Giving another dialect this name means updating both places.
    EXPECT_EQ(f.approx_quantile_name, d == D::Snowflake ? "APPROX_PERCENTILE" : "") << kDialectNames[i];
    // Only the max member of by_call_names is compared. DuckDB has arg_max_calls on in the switch
    // table, yet it is not named here and takes the last branch, so the two fields must not be
    // treated as one.
    EXPECT_EQ(f.by_call_names.max, d == D::Spark || d == D::Databricks ? "MAX_BY"
                                   : d == D::ClickHouse                ? "argMax"
                                                                       : "")
        << kDialectNames[i];
  }
}

// Asks for a few chosen names instead of covering every dialect. Most rows come in pairs, where
// one dialect has the call and a related one must not: STATEMENT_TIMESTAMP is PostgreSQL's and not
// Redshift's, LAST_DAY_OF_MONTH is Presto's and not Trino's.
TEST(NormalizationFeatures, OwnCallsStayWithTheDialectThatHasThem) {
  // A search by halves can miss a name when its list is out of order, and the rows expecting true
  // are the ones that would show it. The rows expecting false catch lists shared between dialects.
  for (const auto& [dialect, name, expected] : std::initializer_list<std::tuple<D, std::string_view, bool>>{
           {D::TSQL, "LEN", true},
           {D::TSQL, "TRY_CONVERT", true},
           {D::Fabric, "LEN", false},
           {D::PostgreSQL, "STATEMENT_TIMESTAMP", true},
           {D::Redshift, "STATEMENT_TIMESTAMP", false},
           {D::Presto, "LAST_DAY_OF_MONTH", true},
           {D::Trino, "LAST_DAY_OF_MONTH", false},
           {D::Oracle, "len", false},
       }) {
    // The dialect and the name are both in the message, since a name such as LEN occurs in more
    // than one row.
    EXPECT_EQ(has_own_call(dialect, name), expected) << dialect_name(dialect) << " " << name;
  }
}

// A value of a field is held by exactly the dialects listed, every other
// dialect keeping `fallback`.
template <class Value, class Of>
void expect_held(std::string_view name, Of of, Value fallback,
                 std::initializer_list<std::pair<Value, std::vector<D>>> held) {
  // Differs from expect_styles in two ways: the caller gives the fallback, and the value is read
  // through a callable. The callable can reach into a nested struct, as with shifted_search.call,
  // which a single member pointer cannot do.
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    // A fresh copy of the fallback for each dialect, replaced only when one of the lists names it.
    Value expected = fallback;
    for (const auto& [value, dialects] : held) {
      // As in the helpers above, the last list that contains the dialect decides.
      if (std::find(dialects.begin(), dialects.end(), d) != dialects.end()) expected = value;
    }
    // The field's name is part of the message because many calls of this helper sit in one test
    // and several of them compare plain text.
    EXPECT_EQ(of(normalization_features(d)), expected) << name << " for " << kDialectNames[i];
  }
}

// Combines flags, call names and enum forms. The helpers use EXPECT checks, so a failure in the
// flags does not hide one in the forms further down.
TEST(NormalizationFeatures, TextAndAggregateFormsAreHeldWhereListed) {
  // A second table under the same rules as the first. Its concat_skips_nulls list shares no
  // dialect with concat_null_operand_gives_null of the first table. Redshift is in neither, so
  // both flags must be off there, and one cannot be derived as the opposite of the other.
  const std::vector<Switch<N>> switches = {
      {"search_from_start_by_position_form",
       &N::search_from_start_by_position_form,
       {D::PostgreSQL, D::Redshift, D::Materialize, D::RisingWave, D::SQLite}},
      {"split_part_zero_is_first_part", &N::split_part_zero_is_first_part, {D::Snowflake}},
      {"split_part_cases_written_out", &N::split_part_cases_written_out, {D::DuckDB}},
      {"concat_of_two_as_pipe", &N::concat_of_two_as_pipe, {D::PostgreSQL, D::DuckDB}},
      {"pipe_needs_a_text_operand", &N::pipe_needs_a_text_operand, {D::PostgreSQL}},
      {"decimal_text_loses_scale", &N::decimal_text_loses_scale, {D::SQLite, D::ClickHouse}},
      {"decimal_literal_text_as_written",
       &N::decimal_literal_text_as_written,
       {D::MySQL, D::TiDB, D::SingleStore, D::StarRocks, D::Doris, D::PostgreSQL, D::Redshift, D::DuckDB}},
      {"concat_skips_nulls",
       &N::concat_skips_nulls,
       {D::PostgreSQL, D::Materialize, D::RisingWave, D::DuckDB}},
      {"concat_ws_null_arguments_give_null", &N::concat_ws_null_arguments_give_null, {D::Generic}},
      {"printf_format_renamed_only", &N::printf_format_renamed_only, {D::Generic}},
      {"length_counts_text_only", &N::length_counts_text_only, {D::DuckDB}},
      {"instr_as_charindex", &N::instr_as_charindex, {D::Snowflake}},
      {"same_dialect_keeps_ifnull", &N::same_dialect_keeps_ifnull, {D::BigQuery}},
      {"same_dialect_isnull_as_is_null", &N::same_dialect_isnull_as_is_null, {D::MySQL}},
      {"try_divide_guarded", &N::try_divide_guarded, {D::Snowflake, D::DuckDB}},
      {"safe_divide_float_guard", &N::safe_divide_float_guard, {D::ClickHouse}},
      {"trunc_digit_count_integer_only", &N::trunc_digit_count_integer_only, {D::DuckDB}},
      {"whole_numbers_typed_decimal", &N::whole_numbers_typed_decimal, {D::Snowflake}},
      {"aggregate_filter_into_input", &N::aggregate_filter_into_input, {D::Snowflake}},
      {"escape_strings_as_bytes", &N::escape_strings_as_bytes, {D::BigQuery}},
      {"ascii_test_as_glob", &N::ascii_test_as_glob, {D::SQLite}},
      {"regexp_extract_all_group_always", &N::regexp_extract_all_group_always, {D::DuckDB}},
      {"regexp_like_matches_whole_text", &N::regexp_like_matches_whole_text, {D::Snowflake}},
      {"regexp_like_anchored_for_whole_text", &N::regexp_like_anchored_for_whole_text, {D::ClickHouse}},
  };
  expect_switches(switches, normalization_features);

  using V = std::string_view;
  // V is spelled out because a literal fallback would otherwise make Value a const char pointer.
  // With string_view the expected and the held text are both views and compare by content.
  expect_held<V>("shifted_search.call", [](const N& f) { return f.shifted_search.call; }, "",
                 {{"STRPOS", {D::DuckDB, D::Trino, D::Presto, D::Athena, D::Drill}}, {"INSTR", {D::SQLite}}});
  // Read together with the call above. Trino has STRPOS with the fallback IF, DuckDB has STRPOS
  // with CASE, SQLite has INSTR with IIF, and Drill has STRPOS with an IF in backquotes. The
  // backquotes are part of the value, so dropping them fails.
  expect_held<V>("shifted_search.conditional", [](const N& f) { return f.shifted_search.conditional; }, "IF",
                 {{"CASE", {D::DuckDB}}, {"IIF", {D::SQLite}}, {"`IF`", {D::Drill}}});
  // The whole text is compared, including the dialect's name at its start; it is not a bare
  // function name.
  expect_held<V>("half_away_round.call", [](const N& f) { return f.half_away_round.call; }, "",
                 {{"BigQuery ROUND", {D::BigQuery}}, {"Snowflake ROUND", {D::Snowflake}}});
  // Held by the same two dialects as half_away_round.call. A dialect given one member of the
  // struct needs an entry in both lists.
  expect_held<V>("half_away_round.float_input", [](const N& f) { return f.half_away_round.float_input; }, "",
                 {{"FLOAT64", {D::BigQuery}}, {"floating-point input", {D::Snowflake}}});
  expect_held<V>("dbms_random_value_name", [](const N& f) { return f.dbms_random_value_name; }, "",
                 {{"RANDOM", {D::PostgreSQL}}});
  expect_held<V>("is_inf_name", [](const N& f) { return f.is_inf_name; }, "", {{"IS_INF", {D::BigQuery}}});
  // Letter case counts: ClickHouse's camel-case names here and in the next check must match
  // exactly.
  expect_held<V>("stddev_name", [](const N& f) { return f.stddev_name; }, "",
                 {{"stddevSamp", {D::ClickHouse}}});
  expect_held<V>("variance_name", [](const N& f) { return f.variance_name; }, "",
                 {{"varSamp", {D::ClickHouse}}});
  expect_held<V>("approx_quantile_name", [](const N& f) { return f.approx_quantile_name; }, "",
                 {{"APPROX_PERCENTILE", {D::Snowflake}}});
  // A separate field from capped_levenshtein_name. Both read LEVENSHTEIN_LESS_EQUAL for
  // PostgreSQL, but other dialects keep the fallback here, where the capped name is LEVENSHTEIN
  // for nearly all of them.
  expect_held<V>("bounded_levenshtein_name", [](const N& f) { return f.bounded_levenshtein_name; }, "",
                 {{"LEVENSHTEIN_LESS_EQUAL", {D::PostgreSQL}}});
  // Two dialects hold the same idea under different spellings, so neither row can be copied from
  // the other.
  expect_held<V>("jaro_winkler_fraction_name", [](const N& f) { return f.jaro_winkler_fraction_name; }, "",
                 {{"JARO_WINKLER_SIMILARITY", {D::DuckDB}}, {"jaroWinklerSimilarity", {D::ClickHouse}}});

  using P = PrintfFormatForm;
  // No template argument is needed for the enum forms: Value is deduced from the fallback, here
  // P::Kept, and the braced lists convert to it.
  expect_held("printf_format_form", [](const N& f) { return f.printf_format_form; }, P::Kept,
              {{P::ToCharOfText, {D::Snowflake}}, {P::BracePlaceholders, {D::DuckDB}}});
  using TC = ToCharModelReading;
  // The fallback is None, which is distinct from Same. Only Oracle may read Same, so a row left at
  // its default does not pass for Oracle.
  expect_held("to_char_model_reading", [](const N& f) { return f.to_char_model_reading; }, TC::None,
              {{TC::FillPerElement, {D::PostgreSQL, D::Redshift}},
               {TC::Same, {D::Oracle}},
               {TC::Listed, {D::Snowflake}}});
  using G = GroupedNumberForm;
  // Dune is listed with Trino, Presto and Athena here, so all four must read Reported. MySQL and
  // BigQuery, among others, are unlisted and must read Kept.
  expect_held("grouped_number_form", [](const N& f) { return f.grouped_number_form; }, G::Kept,
              {{G::BracePattern, {D::DuckDB}},
               {G::ToCharPattern, {D::PostgreSQL}},
               {G::PrintfPieces, {D::SQLite}},
               {G::FormatNumber, {D::Hive, D::Spark, D::Databricks}},
               {G::Reported, {D::Trino, D::Presto, D::Athena, D::Dune}}});
  using NG = NullGuardForm;
  // Independent of shifted_search.conditional even where the two look alike. DuckDB uses a CASE in
  // both, but SQLite, which has IIF there, must read the fallback If here.
  expect_held("null_guard_form", [](const N& f) { return f.null_guard_form; }, NG::If,
              {{NG::Iff, {D::Snowflake}}, {NG::Case, {D::PostgreSQL, D::DuckDB}}});
  using AD = ApproxDistinctForm;
  // Hive has a value of its own and Spark and Databricks share another, so a form passed along
  // from Hive's row to theirs fails.
  expect_held(
      "approx_distinct_form", [](const N& f) { return f.approx_distinct_form; }, AD::Kept,
      {{AD::CountDistinct, {D::BigQuery, D::Spark, D::Databricks}}, {AD::CountDistinctOfValue, {D::Hive}}});
  using SC = SeparatorParameterConcat;
  // MySQL and SingleStore share GroupConcat, while TiDB is not listed and must read Kept.
  expect_held("separator_parameter_concat", [](const N& f) { return f.separator_parameter_concat; }, SC::Kept,
              {{SC::GroupConcat, {D::MySQL, D::SingleStore}}, {SC::ListAgg, {D::DuckDB}}});
  using CP = CodePointCall;
  // Ascii is the fallback, so it is also what TiDB and SingleStore must read, although MySQL
  // itself has OrdOfUtf32.
  expect_held("code_point_call", [](const N& f) { return f.code_point_call; }, CP::Ascii,
              {{CP::Unicode, {D::DuckDB, D::SQLite}},
               {CP::OrdOfUtf32, {D::MySQL}},
               {CP::CodepointOfFirst, {D::Trino, D::Presto, D::Athena, D::Dune}}});
}

using A = AnalysisFeatures;

// The same exhaustive check, applied to the rows of the scope analysis instead of the normalizer.
TEST(AnalysisFeatures, SwitchesAreOnWhereListed) {
  // Short lists with one holder each. Redshift, for example, must have
  // primary_key_groups_its_table off even though PostgreSQL has it on.
  const std::vector<Switch<A>> switches = {
      {"unquoted_names_upper", &A::unquoted_names_upper, {D::Snowflake}},
      {"unquoted_names_may_keep_case", &A::unquoted_names_may_keep_case, {D::BigQuery}},
      {"sided_by_name_alignment", &A::sided_by_name_alignment, {D::BigQuery}},
      {"primary_key_groups_its_table", &A::primary_key_groups_its_table, {D::PostgreSQL}},
      {"safe_prefix_calls", &A::safe_prefix_calls, {D::BigQuery}},
  };
  // analysis_features also accepts an absent dialect, as the last check shows; the lambda passes
  // it a plain one. Its return type is written out because a lambda would otherwise return the row
  // by value and copy it for each comparison.
  expect_switches(switches, [](D d) -> const A& { return analysis_features(d); });
  // Text fields do not fit the switch table, so this prefix is checked for PostgreSQL and, on the
  // next line, for Redshift, which must not share it.
  EXPECT_EQ(analysis_features(D::PostgreSQL).values_column_prefix, "column");
  EXPECT_EQ(analysis_features(D::Redshift).values_column_prefix, "");
  // With no dialect given there is still a row to read, and its order_by_name_match must be Plain.
  EXPECT_EQ(analysis_features(std::nullopt).order_by_name_match, OrderByNameMatch::Plain);
}

}  // namespace
}  // namespace tarnwick
