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

template <class Row>
struct Switch {
  std::string_view name;
  bool Row::*field;
  std::vector<D> dialects;
};

template <class Row, class RowOf>
void expect_switches(const std::vector<Switch<Row>>& switches, RowOf row_of) {
  for (const Switch<Row>& s : switches) {
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      const D d = static_cast<D>(i);
      const bool expected = std::find(s.dialects.begin(), s.dialects.end(), d) != s.dialects.end();
      EXPECT_EQ(row_of(d).*s.field, expected) << s.name << " for " << kDialectNames[i];
    }
  }
}

using N = NormalizationFeatures;

TEST(NormalizationFeatures, SwitchesAreOnWhereListed) {
  const std::vector<Switch<N>> switches = {
      {"date_add_with_unit", &N::date_add_with_unit, {D::Spark}},
      {"date_add_counts_days", &N::date_add_counts_days, {D::Hive, D::Spark}},
      {"dateadd_casts_text_to_datetime2", &N::dateadd_casts_text_to_datetime2, {D::TSQL}},
      {"timestamp_casts_as_datetime", &N::timestamp_casts_as_datetime, {D::MySQL, D::TiDB, D::SingleStore}},
      {"json_path_keys_double_quoted", &N::json_path_keys_double_quoted, {D::MySQL}},
      {"concat_ws_null_arguments_guarded", &N::concat_ws_null_arguments_guarded, {D::Trino}},
      {"concat_ws_varchar_operands", &N::concat_ws_varchar_operands, {D::Trino, D::Presto, D::Athena}},
      {"ascii_test_as_regex_match",
       &N::ascii_test_as_regex_match,
       {D::PostgreSQL, D::Redshift, D::Materialize, D::RisingWave}},
      {"regexp_replace_position_then_flags", &N::regexp_replace_position_then_flags, {D::PostgreSQL}},
      {"no_lateral_output_aliases", &N::no_lateral_output_aliases, {D::PostgreSQL}},
      {"array_sum_by_reduce", &N::array_sum_by_reduce, {D::Trino}},
      {"unsigned_tinyint_and_money_types", &N::unsigned_tinyint_and_money_types, {D::TSQL}},
      {"wide_integer_literals_are_decimal", &N::wide_integer_literals_are_decimal, {D::TSQL}},
      {"nanosecond_timestamps", &N::nanosecond_timestamps, {D::Snowflake}},
      {"datediff_counts_date_boundaries", &N::datediff_counts_date_boundaries, {D::Snowflake}},
      {"datediff_unit_last", &N::datediff_unit_last, {D::SQLite}},
      {"date_trunc_gives_dates", &N::date_trunc_gives_dates, {D::ClickHouse}},
      {"strftime_format_first", &N::strftime_format_first, {D::SQLite}},
      {"to_timestamp_reads_epoch_seconds", &N::to_timestamp_reads_epoch_seconds, {D::DuckDB}},
      {"timestamp_literals_are_instants", &N::timestamp_literals_are_instants, {D::BigQuery}},
      {"nulls_placed_by_key_type", &N::nulls_placed_by_key_type, {D::Vertica}},
      {"nulls_order_by_extra_key", &N::nulls_order_by_extra_key, {D::MySQL}},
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
  };
  expect_switches(switches, normalization_features);
}

// A style of calls is held by exactly the dialects listed (every other
// dialect has Other): a style a child inherits from its parent's row without
// writing those calls fails here.
template <class Style>
void expect_styles(Style N::*field, std::initializer_list<std::pair<Style, std::vector<D>>> styles) {
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    Style expected = Style::Other;
    for (const auto& [style, dialects] : styles) {
      if (std::find(dialects.begin(), dialects.end(), d) != dialects.end()) expected = style;
    }
    EXPECT_EQ(normalization_features(d).*field, expected) << kDialectNames[i];
  }
}

TEST(NormalizationFeatures, DateCallStylesAreHeldWhereListed) {
  using S = DateCallStyle;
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

TEST(NormalizationFeatures, JsonAndDigestCallStylesAreHeldWhereListed) {
  using J = JsonCallStyle;
  expect_styles(&N::json_call_style, {
                                         {J::ExtractPathCalls, {D::PostgreSQL}},
                                         {J::ExtractPathTextCalls, {D::Redshift}},
                                         {J::VariantCalls, {D::Snowflake}},
                                         {J::ToJsonStringCalls, {D::BigQuery}},
                                         {J::JsonTextCasts, {D::DuckDB}},
                                         {J::CamelCaseJsonCalls, {D::ClickHouse}},
                                     });
  using G = DigestCallStyle;
  expect_styles(&N::digest_call_style, {
                                           {G::BinaryDigestCalls, {D::Snowflake}},
                                           {G::HexTextDigests, {D::DuckDB}},
                                           {G::ToHexOfBytes, {D::BigQuery}},
                                       });
}

TEST(NormalizationFeatures, IntegerDivisionFormsAreHeldWhereListed) {
  using F = IntegerDivisionForm;
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    const F expected = d == D::BigQuery ? F::DivCallAsNumeric
                       : d == D::DuckDB ? F::FloorDivOfMultiple
                       : d == D::SQLite ? F::TruncatedRealQuotient
                       : d == D::MySQL  ? F::DivOperator
                                        : F::Kept;
    EXPECT_EQ(normalization_features(d).integer_division_form, expected) << kDialectNames[i];
  }
}

TEST(NormalizationFeatures, CallNamesStayWithTheDialectThatSpellsThem) {
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const D d = static_cast<D>(i);
    const NormalizationFeatures& f = normalization_features(d);
    EXPECT_EQ(f.iso_week_call_name, d == D::Snowflake ? "WEEKISO" : "") << kDialectNames[i];
    EXPECT_EQ(f.sysdate_name, d == D::Vertica ? "GETDATE" : "") << kDialectNames[i];
    EXPECT_EQ(f.version_call_name, d == D::SQLite ? "SQLITE_VERSION" : "") << kDialectNames[i];
    EXPECT_EQ(f.to_base64_name, d == D::Hive ? "BASE64" : "") << kDialectNames[i];
    EXPECT_EQ(f.from_base64_name, d == D::Hive ? "UNBASE64" : "") << kDialectNames[i];
    EXPECT_EQ(f.farm_fingerprint_name, d == D::Redshift     ? "FARMFINGERPRINT64"
                                       : d == D::ClickHouse ? "farmFingerprint64"
                                                            : "")
        << kDialectNames[i];
  }
}

TEST(NormalizationFeatures, OwnCallsStayWithTheDialectThatHasThem) {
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
    EXPECT_EQ(has_own_call(dialect, name), expected) << dialect_name(dialect) << " " << name;
  }
}

using A = AnalysisFeatures;

TEST(AnalysisFeatures, SwitchesAreOnWhereListed) {
  const std::vector<Switch<A>> switches = {
      {"unquoted_names_upper", &A::unquoted_names_upper, {D::Snowflake}},
      {"unquoted_names_may_keep_case", &A::unquoted_names_may_keep_case, {D::BigQuery}},
      {"sided_by_name_alignment", &A::sided_by_name_alignment, {D::BigQuery}},
      {"primary_key_groups_its_table", &A::primary_key_groups_its_table, {D::PostgreSQL}},
      {"safe_prefix_calls", &A::safe_prefix_calls, {D::BigQuery}},
  };
  expect_switches(switches, [](D d) -> const A& { return analysis_features(d); });
  EXPECT_EQ(analysis_features(D::PostgreSQL).values_column_prefix, "column");
  EXPECT_EQ(analysis_features(D::Redshift).values_column_prefix, "");
  EXPECT_EQ(analysis_features(std::nullopt).order_by_name_match, OrderByNameMatch::Plain);
}

}  // namespace
}  // namespace tarnwick
