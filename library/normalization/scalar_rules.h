// What the scalar rule files share: the rule signature, the per-dialect
// name tables, the small builders the rules use, and the rules each group
// file defines (the dispatch in scalar_dispatch.cpp picks one).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/context.h"
#include "normalization/features.h"
#include "tree/build.h"
#include "tree/kind_set.h"

namespace tarnwick::scalar {

using Rule = Result<Expression> (*)(Expression node, const NormalizationContext& c);

// One row of a per-dialect name table: the targets that spell a function
// `name`. A table is searched in order; the first row holding the target wins.
struct DialectName {
  DialectSet dialects;
  std::string_view name;
};
constexpr std::string_view name_for(DialectType target, std::span<const DialectName> table,
                                    std::string_view fallback) {
  for (const DialectName& row : table) {
    if (row.dialects.contains(target)) return row.name;
  }
  return fallback;
}

// ------------------------------------------------------------ builders
template <class... E>
std::vector<Expression> exprs(E&&... e) {
  std::vector<Expression> v;
  v.reserve(sizeof...(e));
  (v.push_back(std::forward<E>(e)), ...);
  return v;
}
inline Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}
inline Expression number(std::int64_t v) { return make_number_literal(v); }
// CASE WHEN cond THEN then [ELSE otherwise] END.
Expression case_when(Expression cond, Expression then, std::optional<Expression> otherwise);
// A plain call of the input call's arguments under `name`; of the other
// fields only DISTINCT is kept.
Expression renamed(Expression call_node, std::string_view name);
// The same where the target has a built-in of that name; for a target
// checked only by a list of built-ins that lacks it, the call as read
// (normalization/target_builtins.h).
Result<Expression> renamed_builtin(Expression call_node, std::string_view name,
                                   const NormalizationContext& c);
// The call with only its name replaced (arguments and every other field kept).
Expression renamed_in_place(Expression call_node, std::string_view name);
// The call's name upper-cased, other fields dropped.
Expression rebuilt_upper(Expression call_node);
// Arguments of a `Function` node.
inline std::vector<Expression>& args_of(Expression& call_node) {
  return call_node.get<Kind::Function>().args;
}
inline std::size_t arity(const Expression& call_node) { return call_node.get<Kind::Function>().args.size(); }
// `e` when it is a literal, identifier or column, else (e).
Expression bare_or_paren(Expression e);

// ------------------------------------------------------------ strings
Result<Expression> concat_call(Expression, const NormalizationContext&);
Result<Expression> concat_ws_call(Expression, const NormalizationContext&);
Result<Expression> concat_coalesced(Expression, const NormalizationContext&);
Result<Expression> concat_for_tsql(Expression, const NormalizationContext&);
Result<Expression> concat_skipping_nulls(Expression, const NormalizationContext&);
Result<Expression> null_result_of_sqlite(Expression, const NormalizationContext&);
Result<Expression> format_call(Expression, const NormalizationContext&);
Result<Expression> left_call(Expression, const NormalizationContext&);
Result<Expression> logical_operator_call(Expression, const NormalizationContext&);
Result<Expression> round_call(Expression, const NormalizationContext&);
// Whether `round_call` writes ROUND(x, digits) of a double as the source's
// half-even form at those digits, whose own ROUND takes one argument.
bool round_digits_written_half_even(const Expression& x, const Expression& digits,
                                    const NormalizationContext&);
Result<Expression> len_call(Expression, const NormalizationContext&);
Result<Expression> locate_call(Expression, const NormalizationContext&);
Result<Expression> charindex_from_start(Expression, const NormalizationContext&);
Result<Expression> trim_side_call(Expression, const NormalizationContext&);
Result<Expression> repeat_call(Expression, const NormalizationContext&);
Result<Expression> replicate_call(Expression, const NormalizationContext&);
Result<Expression> right_call(Expression, const NormalizationContext&);
Result<Expression> split_part_call(Expression, const NormalizationContext&);
Result<Expression> starts_with_call(Expression, const NormalizationContext&);
Result<Expression> str_position_call(Expression, const NormalizationContext&);
Result<Expression> str_position_node(Expression, const NormalizationContext&);
Result<Expression> strpos_call(Expression, const NormalizationContext&);
Result<Expression> substring_index_call(Expression, const NormalizationContext&);
// TRIM of a text of several characters between whole-string and character
// stripping, and whether a node is one.
bool trim_meaning_differs(Expression& node, const NormalizationContext& c);
Result<Expression> trim_node(Expression, const NormalizationContext&);
// LPAD and RPAD whose fill may be empty, where the empty fill reads otherwise.
bool pad_fill_may_be_empty(Expression& node, const NormalizationContext& c);
Result<Expression> pad_node(Expression, const NormalizationContext&);
// A text literal cast to a number type or an operand of + - *, read by its
// leading number.
bool text_literal_read_as_number(Expression& node, const NormalizationContext& c);
// Whether a text is a day as YYYY-MM-DD (and HH:MM:SS) that exists: MySQL
// gives NULL for a text that is no day, where the targets' date calls read
// it otherwise (SQLite's DATE('2023-02-29') is 1 March) or stop.
bool text_of_a_day(std::string_view text);
Result<Expression> text_literal_number(Expression, const NormalizationContext&);
// The whole number MySQL reads in a text literal cast to SIGNED: its leading
// digits (after blanks and a sign), 0 where it has none, as a number literal
// (a negative one in parentheses); none for an operand that is no text
// literal, or a number at the 64-bit range's ends, which MySQL wraps.
std::optional<Expression> leading_signed_integer(const Expression& operand);
Result<Expression> strcmp_call(Expression, const NormalizationContext&);

// ------------------------------------------------------------ regular expressions and LIKE
Result<Expression> like_call(Expression, const NormalizationContext&);
Result<Expression> glob_call(Expression, const NormalizationContext&);
Result<Expression> regexp_extract_call(Expression, const NormalizationContext&);
Result<Expression> regexp_like_call(Expression, const NormalizationContext&);
Result<Expression> regexp_matches_call(Expression, const NormalizationContext&);
Result<Expression> regexp_split_call(Expression, const NormalizationContext&);
Result<Expression> regexp_substr_call(Expression, const NormalizationContext&);
// SUBSTRING of a text pattern as a regular-expression match
// (scalar_pattern_substring).
Result<Expression> pattern_substring(Expression, const NormalizationContext&);
Result<Expression> rlike_call(Expression, const NormalizationContext&);

// ------------------------------------------------------------ JSON
Result<Expression> json_extract_call(Expression, const NormalizationContext&);
Result<Expression> strict_json_valid_reported(Expression, const NormalizationContext&);
Result<Expression> json_extract_path_call(Expression, const NormalizationContext&);
Result<Expression> json_extract_json_call(Expression, const NormalizationContext&);
Result<Expression> json_format_call(Expression, const NormalizationContext&);
Result<Expression> json_keys_call(Expression, const NormalizationContext&);
Result<Expression> json_query_call(Expression, const NormalizationContext&);
Result<Expression> parse_json_call(Expression, const NormalizationContext&);
Result<Expression> to_variant_call(Expression, const NormalizationContext&);
Result<Expression> json_search_call(Expression, const NormalizationContext&);
Result<Expression> json_array_node(Expression, const NormalizationContext&);
Result<Expression> json_arrayagg_node(Expression, const NormalizationContext&);

// ------------------------------------------------------------ arrays
Result<Expression> array_slice_call(Expression, const NormalizationContext&);
Result<Expression> array_sort_call(Expression, const NormalizationContext&);
Result<Expression> array_concat_call(Expression, const NormalizationContext&);
Result<Expression> array_construct_call(Expression, const NormalizationContext&);
Result<Expression> array_length_call(Expression, const NormalizationContext&);
Result<Expression> array_max_min_call(Expression, const NormalizationContext&);
Result<Expression> array_prepend_call(Expression, const NormalizationContext&);
Result<Expression> array_reverse_call(Expression, const NormalizationContext&);
Result<Expression> contains_call(Expression, const NormalizationContext&);
Result<Expression> has_call(Expression, const NormalizationContext&);
Result<Expression> list_sort_call(Expression, const NormalizationContext&);
Result<Expression> try_element_at_call(Expression, const NormalizationContext&);
Result<Expression> array_has_any_call(Expression, const NormalizationContext&);
Result<Expression> arrays_overlap_call(Expression, const NormalizationContext&);
Result<Expression> array_contains_call(Expression, const NormalizationContext&);
Result<Expression> array_reverse_sort_call(Expression, const NormalizationContext&);
Result<Expression> sort_array_call(Expression, const NormalizationContext&);
Result<Expression> array_remove_call(Expression, const NormalizationContext&);
Result<Expression> array_intersection_call(Expression, const NormalizationContext&);

// ------------------------------------------------------------ series and maps
Result<Expression> map_call(Expression, const NormalizationContext&);
Result<Expression> range_call(Expression, const NormalizationContext&);
Result<Expression> fold_call(Expression, const NormalizationContext&);
Result<Expression> filter_call(Expression, const NormalizationContext&);
Result<Expression> list_filter_call(Expression, const NormalizationContext&);
Result<Expression> list_transform_call(Expression, const NormalizationContext&);
Result<Expression> array_join_call(Expression, const NormalizationContext&);
Result<Expression> arrayjoin_call(Expression, const NormalizationContext&);
Result<Expression> array_to_string_call(Expression, const NormalizationContext&);
Result<Expression> map_from_arrays_call(Expression, const NormalizationContext&);

// ------------------------------------------------------------ splits, struct fields, date series
Result<Expression> split_call(Expression, const NormalizationContext&);
Result<Expression> split_to_array_call(Expression, const NormalizationContext&);
Result<Expression> splitbyregexp_call(Expression, const NormalizationContext&);
Result<Expression> splitbystring_call(Expression, const NormalizationContext&);
Result<Expression> string_to_array_call(Expression, const NormalizationContext&);
Result<Expression> str_to_map_call(Expression, const NormalizationContext&);
Result<Expression> struct_extract_call(Expression, const NormalizationContext&);
Result<Expression> generate_date_array_call(Expression, const NormalizationContext&);

// ------------------------------------------------------------ aggregates
Result<Expression> aggregate_node(Expression, const NormalizationContext&);
Result<Expression> arbitrary_call(Expression, const NormalizationContext&);
Result<Expression> collect_call(Expression, const NormalizationContext&);
Result<Expression> count_big_call(Expression, const NormalizationContext&);
Result<Expression> filter_for_snowflake(Expression, const NormalizationContext&);
Result<Expression> quantile_call(Expression, const NormalizationContext&);
Result<Expression> quantile_cont_call(Expression, const NormalizationContext&);
Result<Expression> sample_statistic_call(Expression, const NormalizationContext&);
Result<Expression> approx_count_distinct_call(Expression, const NormalizationContext&);
Result<Expression> approx_distinct_call(Expression, const NormalizationContext&);
Result<Expression> approx_quantile_call(Expression, const NormalizationContext&);
Result<Expression> percentile_approx_call(Expression, const NormalizationContext&);
Result<Expression> logical_call(Expression, const NormalizationContext&);
Result<Expression> json_arrayagg_call(Expression, const NormalizationContext&);
Result<Expression> json_group_array_call(Expression, const NormalizationContext&);
Result<Expression> json_group_object_call(Expression, const NormalizationContext&);
Result<Expression> string_agg_call(Expression, const NormalizationContext&);
Result<Expression> grouped_concat_node(Expression, const NormalizationContext&);
// NAME(params)(args) for a target that does not read that form; the
// groupConcat form through grouped_concat_node.
Result<Expression> parameterized_aggregate_node(Expression, const NormalizationContext&);
// Redshift's APPROXIMATE PERCENTILE_CONT / PERCENTILE_DISC (p) WITHIN GROUP
// (ORDER BY x) as APPROX_PERCENTILE(x, p) where the target has it.
bool is_approximate_percentile(const Expression& node);
Result<Expression> approximate_percentile_node(Expression, const NormalizationContext&);

// ------------------------------------------------------------ conditionals, hashing, numbers
Result<Expression> decode_node(Expression, const NormalizationContext&);
Result<Expression> hashbytes_call(Expression, const NormalizationContext&);
Result<Expression> ifnull_call(Expression, const NormalizationContext&);
Result<Expression> is_nan_call(Expression, const NormalizationContext&);
Result<Expression> min_max_call(Expression, const NormalizationContext&);
Result<Expression> nvl_call(Expression, const NormalizationContext&);
Result<Expression> nvl_node(Expression, const NormalizationContext&);
Result<Expression> nvl2_rule(Expression, const NormalizationContext&);
Result<Expression> current_user_node(Expression, const NormalizationContext&);
Result<Expression> try_divide_call(Expression, const NormalizationContext&);
Result<Expression> cube_root_rule(Expression, const NormalizationContext&);
Result<Expression> cot_of_tangent(Expression, const NormalizationContext&);
Result<Expression> bit_length_of_bytes(Expression, const NormalizationContext&);
Result<Expression> uuid_call(Expression, const NormalizationContext&);
Result<Expression> bitwise_xor_of_call(Expression, const NormalizationContext&);
Result<Expression> xor_call(Expression, const NormalizationContext&);
Result<Expression> curdate_call(Expression, const NormalizationContext&);
Result<Expression> curtime_call(Expression, const NormalizationContext&);
Result<Expression> current_schema_call(Expression, const NormalizationContext&);
Result<Expression> current_schemas_call(Expression, const NormalizationContext&);
Result<Expression> current_version_call(Expression, const NormalizationContext&);
Result<Expression> farm_fingerprint_call(Expression, const NormalizationContext&);
Result<Expression> is_inf_call(Expression, const NormalizationContext&);
Result<Expression> is_null_call(Expression, const NormalizationContext&);
Result<Expression> random_value_call(Expression, const NormalizationContext&);
Result<Expression> schema_name_call(Expression, const NormalizationContext&);
Result<Expression> trunc_call(Expression, const NormalizationContext&);
Result<Expression> uniform_call(Expression, const NormalizationContext&);
Result<Expression> bounded_random_node(Expression, const NormalizationContext&);

// ------------------------------------------------------------ encodings and characters
Result<Expression> unicode_call(Expression, const NormalizationContext&);
Result<Expression> code_point_of_duckdb(Expression, const NormalizationContext&);
// scalar_engine_forms.cpp
Result<Expression> day_or_month_name_as_to_char(Expression, const NormalizationContext&);
Result<Expression> day_or_month_name_of_day_number(Expression, const NormalizationContext&);
Result<Expression> binary_digits_of_bigint(Expression, const NormalizationContext&);
Result<Expression> unhex_as_decode(Expression, const NormalizationContext&);
Result<Expression> hex_format_as_hex_calls(Expression, const NormalizationContext&);
// PostgreSQL's ENCODE(bytes, format) of another format, where the target's
// ENCODE(text, key) is a cipher: reported.
Result<Expression> encode_format_reported(Expression, const NormalizationContext&);
// PostgreSQL's format() of %s placeholders as CONCAT (scalar_format_concat).
Result<Expression> format_as_concat(Expression, const NormalizationContext&);
// PostgreSQL's string_to_array(s, d) for a target whose split takes the
// empty delimiter for characters (scalar_splits).
Result<Expression> split_at_null_delimiter_by_characters(Expression, const NormalizationContext&);
// PostgreSQL's calls whose DuckDB namesakes mean something else
// (scalar_splits): regexp_split_to_array of a NULL pattern, OCTET_LENGTH of
// a text literal, ROW() of no fields and like_escape.
Result<Expression> split_at_null_pattern_is_null(Expression, const NormalizationContext&);
Result<Expression> byte_count_of_text_literal(Expression, const NormalizationContext&);
Result<Expression> row_of_no_fields_reported(Expression, const NormalizationContext&);
Result<Expression> like_escape_reported(Expression, const NormalizationContext&);
// DuckDB's LIKE_ESCAPE(s, p, e), NOT_LIKE_ESCAPE, ILIKE_ESCAPE and
// NOT_ILIKE_ESCAPE as the predicate each names (scalar_splits).
Result<Expression> like_escape_call_as_predicate(Expression, const NormalizationContext&);
// The calls whose ClickHouse namesakes give another kind of value
// (scalar_clickhouse_texts): MD5 as its hex text, DATE_TRUNC to a week or
// longer as a timestamp.
Result<Expression> md5_as_hex_text(Expression, const NormalizationContext&);
Result<Expression> date_trunc_as_timestamp(Expression, const NormalizationContext&);
// DuckDB's splits for PostgreSQL, whose edge cases are the other way round
// (scalar_splits): str_split's empty and NULL delimiters and empty text,
// str_split_regex's NULL pattern.
Result<Expression> split_delimiter_edges_swapped(Expression, const NormalizationContext&);
Result<Expression> regex_split_whole_at_null_pattern(Expression, const NormalizationContext&);
// DuckDB's calls that PostgreSQL, MySQL and SQLite lack or read otherwise
// (scalar_duckdb_mysql_sqlite_calls).
Result<Expression> list_append_as_array_append(Expression, const NormalizationContext&);
Result<Expression> extreme_row_reported(Expression, const NormalizationContext&);
Result<Expression> time_bucket_reported(Expression, const NormalizationContext&);
Result<Expression> interval_age_reported(Expression, const NormalizationContext&);
Result<Expression> date_add_of_a_number_reported(Expression, const NormalizationContext&);
Result<Expression> bit_count_masked_to_width(Expression, const NormalizationContext&);
Result<Expression> base64_in_one_line(Expression, const NormalizationContext&);
// DuckDB's calls for PostgreSQL, which has other names or no call for them
// (scalar_duckdb_postgres_calls).
Result<Expression> extreme_row_as_ordered_array_agg(Expression, const NormalizationContext&);
Result<Expression> time_bucket_as_date_bin(Expression, const NormalizationContext&);
Result<Expression> base64_of_bytes_in_one_line(Expression, const NormalizationContext&);
Result<Expression> base64_decode_as_decode(Expression, const NormalizationContext&);
Result<Expression> interval_of_units(Expression, const NormalizationContext&);
Result<Expression> epoch_plus_units(Expression, const NormalizationContext&);
Result<Expression> zone_offset_of_value(Expression, const NormalizationContext&);
Result<Expression> finite_by_text(Expression, const NormalizationContext&);
Result<Expression> empty_list_concat_is_null(Expression, const NormalizationContext&);
Result<Expression> bit_count_in_type_width(Expression, const NormalizationContext&);
Result<Expression> condition_as_boolean(Expression, const NormalizationContext&);
Result<Expression> row_value_reported(Expression, const NormalizationContext&);
Result<Expression> second_of_date_as_timestamp(Expression, const NormalizationContext&);
// Whether a SELECT's list holds a row(...) value.
bool selects_row_value(const Expression& select);
// Whether an IF's condition is no truth value as it stands; whether a
// SECOND's operand is a date the text shows.
bool if_condition_not_truth_value(const Expression& branch);
bool second_of_a_shown_date(const Expression& second);
// PostgreSQL's SIND, COSD, ATAND, TAND and COTD through the calls in radians
// (scalar_degree_calls).
Result<Expression> degree_call_through_radians(Expression, const NormalizationContext&);
// PostgreSQL's QUOTE_LITERAL and QUOTE_NULLABLE as the quotes around the
// text with its quotes (and backslashes) doubled (scalar_quote_calls).
Result<Expression> quoted_literal_by_replace(Expression, const NormalizationContext&);
// DuckDB's ACOSH below 1, NaN, for PostgreSQL, where it fails
// (scalar_engine_builtins).
Result<Expression> nan_below_acosh_domain(Expression, const NormalizationContext&);
Result<Expression> utf8_bytes_as_cast(Expression, const NormalizationContext&);
Result<Expression> digest_as_sha2(Expression, const NormalizationContext&);
Result<Expression> float_class_of_finite_values(Expression, const NormalizationContext&);
Result<Expression> float_class_of_reals(Expression, const NormalizationContext&);
Result<Expression> choice_by_position(Expression, const NormalizationContext&);
Result<Expression> spaces_as_repeat(Expression, const NormalizationContext&);
// scalar_typed_comparisons.cpp: PostgreSQL's INT4LARGER, TIMESTAMP_CMP,
// INT8INC, INT4_SUM and their kin, for a target that lacks them by name.
bool is_typed_comparison_call(std::string_view name);
// scalar_postgres_engine_forms.cpp
Result<Expression> postgres_call_for_engines(Expression, const NormalizationContext&);
// scalar_tsql_formats.cpp
Result<Expression> tsql_format_for_postgres(Expression, const NormalizationContext&);
// scalar_mysql_engine_forms.cpp
Result<Expression> unquote_of_extract(Expression, const NormalizationContext&);
Result<Expression> unquote_of_path_extract(Expression, const NormalizationContext&);
Result<Expression> find_in_set_by_commas(Expression, const NormalizationContext&);
Result<Expression> spaces_by_padding(Expression, const NormalizationContext&);
Result<Expression> first_character_bytes(Expression, const NormalizationContext&);
Result<Expression> byte_count_as_strlen(Expression, const NormalizationContext&);
Result<Expression> byte_count_of_text_as_bytes(Expression, const NormalizationContext&);
Result<Expression> octets_of_text_as_bytes(Expression, const NormalizationContext&);
Result<Expression> base64_in_lines(Expression, const NormalizationContext&);
Result<Expression> base64_decode_or_null(Expression, const NormalizationContext&);
Result<Expression> operand_as_mysql_reads(Expression, const NormalizationContext&);
Result<Expression> first_character_bytes_as_bits(Expression, const NormalizationContext&);
Result<Expression> base64_of_utf8_bytes(Expression, const NormalizationContext&);
Result<Expression> base64_decode_when_padded(Expression, const NormalizationContext&);
Result<Expression> operand_read_as_text(Expression, const NormalizationContext&);
Result<Expression> bit_count_of_rounded_bits(Expression, const NormalizationContext&);
Result<Expression> spatial_value_reported(Expression, const NormalizationContext&);
Result<Expression> null_test_as_flag(Expression, const NormalizationContext&);
Result<Expression> position_among_operands(Expression, const NormalizationContext&);
Result<Expression> sunday_week_of_year(Expression, const NormalizationContext&);
Result<Expression> week_mode_as_part(Expression, const NormalizationContext&);
Result<Expression> monday_weekday(Expression, const NormalizationContext&);
Result<Expression> population_stddev(Expression, const NormalizationContext&);
Result<Expression> concat_as_null_keeping_chain(Expression, const NormalizationContext&);
Result<Expression> extreme_null_when_any_null(Expression, const NormalizationContext&);
// CONCAT of a reader whose CONCAT gives NULL for a NULL operand, for a target
// whose CONCAT skips NULLs: the call guarded by its arguments' NULL tests.
Result<Expression> concat_null_when_any_null(Expression, const NormalizationContext&);
Result<Expression> extreme_skipping_nulls(Expression, const NormalizationContext&);
Result<Expression> regexp_replace_of_every_match(Expression, const NormalizationContext&);
Result<Expression> regexp_replace_flags_as_occurrence(Expression, const NormalizationContext&);
Result<Expression> regexp_replace_flags_as_one_or_all(Expression, const NormalizationContext&);
Result<Expression> regexp_replace_flags_every_match_only(Expression, const NormalizationContext&);
Result<Expression> regexp_replace_flags_every_match_by_parameters(Expression, const NormalizationContext&);
Result<Expression> cipher_call_reported(Expression, const NormalizationContext&);
Result<Expression> dotted_quad_test(Expression, const NormalizationContext&);
Result<Expression> json_string_unquoted_by_text_path(Expression, const NormalizationContext&);
Result<Expression> json_string_unquoted_by_arrow(Expression, const NormalizationContext&);
// scalar_mysql_sqlite_dates.cpp
Result<Expression> timestamp_diff_by_epochs_and_months(Expression, const NormalizationContext&);
// scalar_whole_unit_diffs.cpp: MySQL's TIMESTAMPDIFF in whole units, for
// targets whose differences count the unit boundaries crossed; the call
// rows take a TIMESTAMPDIFF of a unit these forms know.
bool whole_unit_timestampdiff(const ast::Function&);
Result<Expression> timestamp_diff_as_age(Expression, const NormalizationContext&);
Result<Expression> timestamp_diff_as_crossed_less_unfinished(Expression, const NormalizationContext&);
Result<Expression> timestamp_diff_as_date_sub_and_months(Expression, const NormalizationContext&);
Result<Expression> date_format_as_strftime_parts(Expression, const NormalizationContext&);
Result<Expression> seconds_since_year_zero_by_strftime(Expression, const NormalizationContext&);
Result<Expression> clock_of_number_by_storage_class(Expression, const NormalizationContext&);
// scalar_mysql_clock_forms.cpp
Result<Expression> date_part_of_unknown_operand(Expression, const NormalizationContext&);
Result<Expression> date_part_of_date_text(Expression, const NormalizationContext&);
Result<Expression> clock_of_number_by_division(Expression, const NormalizationContext&);
Result<Expression> clock_of_number_by_integer_division(Expression, const NormalizationContext&);
Result<Expression> seconds_since_year_zero_by_extract(Expression, const NormalizationContext&);
Result<Expression> seconds_since_year_zero_by_epoch(Expression, const NormalizationContext&);
Result<Expression> timestamp_add_as_interval_steps(Expression, const NormalizationContext&);
Result<Expression> timestamp_add_of_unknown_operand(Expression, const NormalizationContext&);
// scalar_mysql_numbers.cpp
Result<Expression> power_of_numbers(Expression, const NormalizationContext&);
Result<Expression> bound_count_of_mysql(Expression, const NormalizationContext&);
Result<Expression> substring_within_text(Expression, const NormalizationContext&);
Result<Expression> typed_comparison_call(Expression, const NormalizationContext&);
Result<Expression> bound_index_as_case(Expression, const NormalizationContext&);
Result<Expression> date_field_as_date_part(Expression, const NormalizationContext&);
Result<Expression> date_field_from_year(Expression, const NormalizationContext&);
// DuckDB's BIT_COUNT for SQLite: the operand masked to its width first
// (bit_count_masked_to_width), then the bits counted in that width.
Result<Expression> bit_count_in_operand_width(Expression, const NormalizationContext&);
Result<Expression> bit_count_of_64_bits(Expression, const NormalizationContext&);
Result<Expression> yearweek_from_sunday_of_sqlite(Expression, const NormalizationContext&);
Result<Expression> iso_yearweek_of_sqlite(Expression, const NormalizationContext&);
Result<Expression> iso_yearweek_of_date_parts(Expression, const NormalizationContext&);
Result<Expression> epoch_seconds_as_zoned_datetime(Expression, const NormalizationContext&);
Result<Expression> epoch_seconds_as_datetime_text(Expression, const NormalizationContext&);
Result<Expression> reverse_by_steps(Expression, const NormalizationContext&);
Result<Expression> gcd_or_lcm_by_steps(Expression, const NormalizationContext&);
Result<Expression> date_field_of_sqlite_date(Expression, const NormalizationContext&);
Result<Expression> binary_digits_of_constant(Expression, const NormalizationContext&);
Result<Expression> digits_in_base_by_conv(Expression, const NormalizationContext&);
Result<Expression> bitwise_xor_of_and_or(Expression, const NormalizationContext&);
Result<Expression> storage_class_of_sqlite(Expression, const NormalizationContext&);
Result<Expression> storage_class_of_sqlite_by_type_name(Expression, const NormalizationContext&);
Result<Expression> real_remainder_of_sqlite(Expression, const NormalizationContext&);
Result<Expression> blob_literal_as_bytea(Expression, const NormalizationContext&);
Result<Expression> hex_digits_of_sqlite(Expression, const NormalizationContext&);
Result<Expression> mysql_time_call_for_postgres(Expression, const NormalizationContext&);
Result<Expression> sqlite_time_of_day(Expression, const NormalizationContext&);
Result<Expression> sqlite_now_text_dropped(Expression, const NormalizationContext&);
Result<Expression> sqlite_modifiers_of_a_value(Expression, const NormalizationContext&);
Result<Expression> sqlite_call_for_engines(Expression, const NormalizationContext&);
Result<Expression> printf_of_plain_directives(Expression, const NormalizationContext&);
// MySQL's FROM_UNIXTIME(n, format) for SQLite (scalar_mysql_sqlite_dates).
Result<Expression> unixtime_formatted_by_strftime(Expression, const NormalizationContext&);
// REGEXP_SUBSTR(s, p) as DuckDB's REGEXP_EXTRACT, and the same where the
// source gives NULL for no match; DuckDB's REGEXP_EXTRACT as REGEXP_SUBSTR,
// with its '' where the target gives NULL; PostgreSQL's REGEXP_COUNT by
// DuckDB's REGEXP_EXTRACT_ALL; DuckDB's NFC_NORMALIZE as NORMALIZE
// (scalar_text_engine_forms).
Result<Expression> regexp_substr_as_extract(Expression, const NormalizationContext&);
Result<Expression> regexp_substr_as_matched_extract(Expression, const NormalizationContext&);
Result<Expression> regexp_extract_as_substr(Expression, const NormalizationContext&);
Result<Expression> regexp_extract_as_substr_or_empty(Expression, const NormalizationContext&);
Result<Expression> regexp_count_by_extract_all(Expression, const NormalizationContext&);
Result<Expression> nfc_normalize_as_normalize(Expression, const NormalizationContext&);
// DuckDB's MAKE_TIMESTAMP, MAKE_TIMESTAMP_MS and MAKE_TIMESTAMPTZ of a count
// from the epoch for SQLite (scalar_engine_dates).
Result<Expression> epoch_units_as_datetime_text(Expression, const NormalizationContext&);
// PostgreSQL's timestamptz(x) for SQLite, reported (scalar_engine_dates).
Result<Expression> zoned_timestamp_call_reported(Expression, const NormalizationContext&);
Result<Expression> format_of_brace_fields(Expression, const NormalizationContext&);
// PostgreSQL's INITCAP, QUOTE_IDENT and REGEXP_MATCH for the engines that
// have no such call (scalar_postgres_text_calls).
Result<Expression> initcap_by_characters(Expression, const NormalizationContext&);
Result<Expression> quoted_identifier_by_glob(Expression, const NormalizationContext&);
Result<Expression> quoted_identifier_by_pattern(Expression, const NormalizationContext&);
Result<Expression> quoted_identifier_by_byte_pattern(Expression, const NormalizationContext&);
Result<Expression> regexp_match_as_extract_list(Expression, const NormalizationContext&);
// PostgreSQL's JSON_OBJECT_AGG(k, v) as MySQL's JSON_OBJECTAGG (scalar_postgres_text_calls).
Result<Expression> object_agg_as_objectagg(Expression, const NormalizationContext&);
// A window over a JSON aggregate that the target has as a plain aggregate
// only (MariaDB's JSON_OBJECTAGG, DuckDB's JSON_GROUP_OBJECT), reported;
// and the test of such a window.
Result<Expression> json_group_window_reported(Expression, const NormalizationContext&);
bool window_of_json_group(Expression&, const NormalizationContext&);
// DuckDB's PARSE_FILENAME, PARSE_DIRNAME, PARSE_DIRPATH and PARSE_PATH as
// text arithmetic, by RTRIM of a set of characters or by SUBSTRING_INDEX
// (scalar_duckdb_path_calls).
Result<Expression> path_part_by_trim(Expression, const NormalizationContext&);
Result<Expression> path_part_by_substring_index(Expression, const NormalizationContext&);
// PostgreSQL's UNISTR of a literal folded, BPCHAR(x) as a cast to text, and
// DuckDB's REGEXP_ESCAPE by REGEXP_REPLACE (scalar_text_folds).
Result<Expression> unistr_of_literal(Expression, const NormalizationContext&);
Result<Expression> bpchar_as_text_cast(Expression, const NormalizationContext&);
Result<Expression> regexp_escape_by_replace(Expression, const NormalizationContext&);
// SQLite's and DuckDB's JSON of a literal document, folded without its
// blanks, for PostgreSQL's json and MySQL's JSON_COMPACT; the test that
// DuckDB writes the document's strings and numbers as given (scalar_text_folds).
Result<Expression> json_literal_by_cast(Expression, const NormalizationContext&);
Result<Expression> json_literal_by_compact(Expression, const NormalizationContext&);
bool json_literal_as_duckdb_writes(const ast::Function&);
// DuckDB's JSON for SQLite, whose json() minifies and keeps each number's
// and string's text: a literal DuckDB writes as given stays, any other
// document or value is reported (scalar_text_folds).
Result<Expression> duckdb_json_for_sqlite(Expression, const NormalizationContext&);
// DuckDB's TO_JSON of a text as MySQL's JSON_QUOTE (scalar_text_folds).
Result<Expression> to_json_of_text_as_quote(Expression, const NormalizationContext&);
// MySQL's SHA2(x, 256) as DuckDB's SHA256(x) (scalar_engine_forms).
Result<Expression> sha2_as_sha256(Expression, const NormalizationContext&);
Result<Expression> net_date_format_as_strftime(Expression, const NormalizationContext&);
// Whether FORMAT(value, pattern) has a .NET date pattern STRFTIME writes.
bool net_date_pattern_for_strftime(const ast::Function&);
Result<Expression> date_part_of_mysql_number(Expression, const NormalizationContext&);
// Whether date_part_of_mysql_number reads the date part of the operand: a
// number literal of digits with an optional fraction.
bool number_date_operand(const Expression& x);
// scalar_engine_synonyms
Result<Expression> engine_call_as_its_synonym(Expression, const NormalizationContext&);
Result<Expression> even_away_from_zero(Expression, const NormalizationContext&);
Result<Expression> days_in_month_of_date_part(Expression, const NormalizationContext&);
Result<Expression> days_in_month_of_last_day(Expression, const NormalizationContext&);
Result<Expression> days_in_month_of_sqlite_date(Expression, const NormalizationContext&);
Result<Expression> zero_bytes_by_unhex(Expression, const NormalizationContext&);
Result<Expression> zero_bytes_by_decode(Expression, const NormalizationContext&);
Result<Expression> subtype_of_plain_value(Expression, const NormalizationContext&);
Result<Expression> contains_as_position(Expression, const NormalizationContext&);
Result<Expression> contains_of_list_or_text_reported(Expression, const NormalizationContext&);
Result<Expression> floored_remainder_of_doubles(Expression, const NormalizationContext&);
Result<Expression> epoch_timestamp_by_timestampadd(Expression, const NormalizationContext&);
// scalar_engine_builtins
Result<Expression> list_without_end_as_slice(Expression, const NormalizationContext&);
Result<Expression> list_slice_as_slice(Expression, const NormalizationContext&);
Result<Expression> regex_matches_as_substrings(Expression, const NormalizationContext&);
Result<Expression> array_value_as_constructor(Expression, const NormalizationContext&);
Result<Expression> octal_digits_of_constant(Expression, const NormalizationContext&);
Result<Expression> date_of_day_number(Expression, const NormalizationContext&);
Result<Expression> quoted_text_of_sqlite(Expression, const NormalizationContext&);
Result<Expression> quoted_text_of_mysql(Expression, const NormalizationContext&);
Result<Expression> quoted_text_of_mysql_by_char(Expression, const NormalizationContext&);
Result<Expression> period_of_constants(Expression, const NormalizationContext&);
Result<Expression> address_of_constant(Expression, const NormalizationContext&);
Result<Expression> scale_of_constant(Expression, const NormalizationContext&);
Result<Expression> json_string_of_text(Expression, const NormalizationContext&);
Result<Expression> storage_class_of_sqlite_literal(Expression, const NormalizationContext&);
Result<Expression> to_json_of_typed_literal(Expression, const NormalizationContext&);
// scalar_engine_time_fields
Result<Expression> julian_day_as_date_part(Expression, const NormalizationContext&);
Result<Expression> julian_day_of_epoch_micros(Expression, const NormalizationContext&);
Result<Expression> julian_of_sqlite_julianday(Expression, const NormalizationContext&);
Result<Expression> julianday_of_duckdb_julian(Expression, const NormalizationContext&);
Result<Expression> era_of_date_part(Expression, const NormalizationContext&);
Result<Expression> era_of_year_call(Expression, const NormalizationContext&);
Result<Expression> era_of_sqlite_year(Expression, const NormalizationContext&);
Result<Expression> epoch_count_of_date_part(Expression, const NormalizationContext&);
Result<Expression> epoch_count_of_timestampdiff(Expression, const NormalizationContext&);
Result<Expression> second_fraction_of_date_part(Expression, const NormalizationContext&);
Result<Expression> second_fraction_of_second_calls(Expression, const NormalizationContext&);
Result<Expression> byte_length_as_octet_length(Expression, const NormalizationContext&);
Result<Expression> byte_length_of_blob(Expression, const NormalizationContext&);
// DuckDB's ROUND_EVEN(x, d) (ROUNDBANKERS): x rounded at d digits, a half to
// the even neighbour, for any number.
Result<Expression> round_even_of_duckdb(Expression, const NormalizationContext&);
Result<Expression> decode_call(Expression, const NormalizationContext&);
Result<Expression> encode_call(Expression, const NormalizationContext&);
Result<Expression> lower_over_case(Expression, const NormalizationContext&);
Result<Expression> upper_over_lower(Expression, const NormalizationContext&);
// scalar_strings: SQLite's ASCII-only UPPER and LOWER.
// The text calls whose ClickHouse forms count bytes (ASCII letters for the
// case changes): a source's of them over bytes, a target's over characters.
inline constexpr KindSet kCharacterCallKinds{Kind::Substring, Kind::Upper,   Kind::Lower,       Kind::Left,
                                             Kind::Right,     Kind::Reverse, Kind::StrPosition, Kind::Lpad,
                                             Kind::Rpad,      Kind::Initcap};
// The same with the plain calls that stand for some of them (LEFT, RIGHT,
// REVERSE).
inline constexpr KindSet kCharacterCallsAndCalls = kCharacterCallKinds | KindSet{Kind::Function};
// Whether the node is a plain call of one of those over characters
// (substringUTF8, ...); of LEFT, RIGHT or REVERSE.
bool utf8_string_call(const Expression& node);
// CONCAT_WS(sep, ...) of a source that leaves out NULL operands, for
// ClickHouse (scalar_byte_strings).
Result<Expression> concat_ws_skipping_nulls(Expression, const NormalizationContext&);
bool plain_byte_string_call(const Expression& node);
// Whether one side's text calls count bytes and the other's characters;
// the call of LEFT, RIGHT or REVERSE then as the other side reads it (the
// suffixed call over characters, or reported).
bool string_counts_differ(const NormalizationContext& c);
Result<Expression> byte_string_call_between(Expression node, const NormalizationContext& c);
// Whether the operand of a byte length or a LENGTH is an array the text shows
// (a literal, a constructor or a cast to an array type).
bool length_of_shown_array(const Expression& node);
// The length of such an array read as the count of its elements.
Result<Expression> length_of_array(Expression node, const NormalizationContext& c);
// The character length of a source that leaves out trailing spaces, for a
// target that counts them (the length of RTRIM(s)), and the other way round.
Result<Expression> length_without_trailing_spaces(Expression node, const NormalizationContext& c);
Result<Expression> length_of_every_character(Expression node, const NormalizationContext& c);
Result<Expression> length_of_empty_as_null(Expression node, const NormalizationContext& c);
// A call of LEFT or RIGHT over characters (of two arguments) in the form of
// a target without them.
Result<Expression> character_left_right(Expression node, bool from_right, const NormalizationContext& c);
Result<Expression> character_calls_as_utf8(Expression, const NormalizationContext&);
Result<Expression> utf8_calls_as_character_nodes(Expression, const NormalizationContext&);
Result<Expression> byte_string_call_reported(Expression, const NormalizationContext&);
Result<Expression> ascii_case_by_translate(Expression, const NormalizationContext&);
Result<Expression> ascii_case_by_replace(Expression, const NormalizationContext&);
// UPPER or LOWER of every letter, for a target whose calls change the ASCII
// letters only and that has no other (SQLite): reported.
Result<Expression> case_beyond_ascii_reported(Expression, const NormalizationContext&);
Result<Expression> escape_string_literal(Expression, const NormalizationContext&);
Result<Expression> hex_call(Expression, const NormalizationContext&);
Result<Expression> unhex_call(Expression, const NormalizationContext&);
Result<Expression> to_base64_call(Expression, const NormalizationContext&);
Result<Expression> from_base64_call(Expression, const NormalizationContext&);
Result<Expression> to_utf8_call(Expression, const NormalizationContext&);
Result<Expression> from_utf8_call(Expression, const NormalizationContext&);
Result<Expression> char_call(Expression, const NormalizationContext&);
Result<Expression> to_char_call(Expression, const NormalizationContext&);
Result<Expression> string_call(Expression, const NormalizationContext&);
Result<Expression> strtol_call(Expression, const NormalizationContext&);
Result<Expression> levenshtein_call(Expression, const NormalizationContext&);
Result<Expression> editdist3_call(Expression, const NormalizationContext&);
Result<Expression> jarowinkler_call(Expression, const NormalizationContext&);
Result<Expression> to_number_node(Expression, const NormalizationContext&);
Result<Expression> is_ascii_call(Expression, const NormalizationContext&);

// ------------------------------------------------------------ dates, formats, epochs, CONVERT
Result<Expression> add_months_call(Expression, const NormalizationContext&);
Result<Expression> adddate_call(Expression, const NormalizationContext&);
Result<Expression> subdate_call(Expression, const NormalizationContext&);
Result<Expression> convert_call(Expression, const NormalizationContext&);
Result<Expression> date_add_call(Expression, const NormalizationContext&);
Result<Expression> date_diff_call(Expression, const NormalizationContext&);
// Whether the source writes a boolean's text in a join (its CONCAT call's,
// `call`, or its operator's) otherwise than the target may.
bool boolean_text_differs(const NormalizationContext& c, bool call);
// A predicate (through parentheses) or a boolean literal.
bool is_boolean_operand(const Expression& e);
// A boolean operand of a text join as the source's text of it, where the
// target may write it otherwise; any other operand as it is.
Expression boolean_operand_text(Expression x, const NormalizationContext& c, bool call);
// An operand of a text join as the source's text of it: a boolean's (as
// above), a double's whole value's.
Result<Expression> concat_operand_text(Expression x, const NormalizationContext& c, bool call);
// Whether boundary_count_of_fields has a form for `unit` (an upper-case
// unit word).
bool boundary_count_unit(std::string_view unit, WeekBoundaries weeks);
// The count of `unit` boundaries crossed from `start` to `end` (a month is
// crossed at its first midnight), as arithmetic on the two moments' fields
// and their count of days.
Result<Expression> boundary_count_of_fields(std::string_view unit, Expression start, Expression end,
                                            WeekBoundaries weeks, const NormalizationContext& c);
Result<Expression> date_format_call(Expression, const NormalizationContext&);
Result<Expression> date_parse_call(Expression, const NormalizationContext&);
Result<Expression> date_sub_call(Expression, const NormalizationContext&);
// DATE_ADD(d, INTERVAL n unit) and DATE_SUB (`back`) of a date, whose unit
// counts days or more, for a target with a form of its own for them
// (`interval_move_form`): one call or sum for the interval, as for MySQL's.
// A fraction, or an amount beyond 64 bits, is refused under strict and kept
// as read otherwise.
bool moves_by_calendar_interval(const Expression& interval, const NormalizationContext&);
Result<Expression> date_moved_by_calendar_interval(Expression node, const NormalizationContext&, bool back);
// Months added with the day number kept where it exists in the new month
// (Jan 31 plus a month is Feb 29, Feb 29 plus a month is Mar 29), for a
// target whose only month addition takes a month's last day to the new
// month's last day (`add_months_day_kept`): the days its ADD_MONTHS went
// past d's day number are taken back, which keeps the time of day.
// `landed` is the ADD_MONTHS node or call of d; any other target's is
// returned as it is.
Result<Expression> add_months_day_number_kept(Expression landed, const NormalizationContext&);
Result<Expression> dateadd_call(Expression, const NormalizationContext&);
Result<Expression> addtime_call(Expression, const NormalizationContext&);
Result<Expression> datediff_call(Expression, const NormalizationContext&);
Result<Expression> datefromparts_call(Expression, const NormalizationContext&);
Result<Expression> datename_call(Expression, const NormalizationContext&);
Result<Expression> datepart_call(Expression, const NormalizationContext&);
Result<Expression> datetimefromparts_call(Expression, const NormalizationContext&);
Result<Expression> datetrunc_call(Expression, const NormalizationContext&);
Result<Expression> eomonth_call(Expression, const NormalizationContext&);
Result<Expression> epoch_call(Expression, const NormalizationContext&);
Result<Expression> epoch_ms_call(Expression, const NormalizationContext&);
Result<Expression> formatdatetime_call(Expression, const NormalizationContext&);
Result<Expression> from_iso8601_date_call(Expression, const NormalizationContext&);
Result<Expression> from_iso8601_timestamp_call(Expression, const NormalizationContext&);
Result<Expression> from_unixtime_call(Expression, const NormalizationContext&);
Result<Expression> from_utc_timestamp_call(Expression, const NormalizationContext&);
Result<Expression> getdate_call(Expression, const NormalizationContext&);
Result<Expression> last_day_call(Expression, const NormalizationContext&);
Result<Expression> make_date_call(Expression, const NormalizationContext&);
Result<Expression> monthname_call(Expression, const NormalizationContext&);
Result<Expression> months_add_call(Expression, const NormalizationContext&);
Result<Expression> months_between_call(Expression, const NormalizationContext&);
// The MONTHS_BETWEEN node as the call of the same name.
Result<Expression> months_between_node(Expression, const NormalizationContext&);
Result<Expression> str_to_date_call(Expression, const NormalizationContext&);
Result<Expression> str_to_time_call(Expression, const NormalizationContext&);
Result<Expression> strftime_call(Expression, const NormalizationContext&);
Result<Expression> strptime_call(Expression, const NormalizationContext&);
Result<Expression> sysdate_call(Expression, const NormalizationContext&);
Result<Expression> to_date_call(Expression, const NormalizationContext&);
Result<Expression> to_days_call(Expression, const NormalizationContext&);
Result<Expression> to_seconds_call(Expression, const NormalizationContext&);
Result<Expression> to_timestamp_call(Expression, const NormalizationContext&);
Result<Expression> to_unix_timestamp_call(Expression, const NormalizationContext&);
Result<Expression> to_unixtime_call(Expression, const NormalizationContext&);
Result<Expression> to_utc_timestamp_call(Expression, const NormalizationContext&);
Result<Expression> tomonday_call(Expression, const NormalizationContext&);
Result<Expression> unix_timestamp_call(Expression, const NormalizationContext&);
Result<Expression> week_and_microsecond_call(Expression, const NormalizationContext&);
Result<Expression> weekofyear_call(Expression, const NormalizationContext&);
Result<Expression> last_day_node(Expression, const NormalizationContext&);
Result<Expression> interval_unit_into_text(Expression, const NormalizationContext&);
// MySQL's TIME_TO_SEC, MICROSECOND, MAKEDATE, FROM_DAYS,
// PERIOD_ADD, PERIOD_DIFF and CONVERT_TZ (scalar_mysql_time_values.cpp).
Result<Expression> mysql_clock_value_of_shown_time(Expression, const NormalizationContext&);
Result<Expression> mysql_clock_value_by_extract(Expression, const NormalizationContext&);
Result<Expression> makedate_by_make_date(Expression, const NormalizationContext&);
Result<Expression> makedate_by_date_modifier(Expression, const NormalizationContext&);
Result<Expression> from_days_by_date_sum(Expression, const NormalizationContext&);
Result<Expression> from_days_by_date_modifier(Expression, const NormalizationContext&);
Result<Expression> period_add_by_months(Expression, const NormalizationContext&);
Result<Expression> period_diff_by_months(Expression, const NormalizationContext&);
Result<Expression> convert_tz_by_offsets(Expression, const NormalizationContext&);
// MySQL's SEC_TO_TIME, MAKETIME, TIMEDIFF, ADDTIME and SUBTIME of times as
// the text of the TIME (scalar_mysql_time_values.cpp).
Result<Expression> time_text_of_seconds_call(Expression, const NormalizationContext&);
Result<Expression> time_text_of_parts_call(Expression, const NormalizationContext&);
Result<Expression> time_text_of_difference(Expression, const NormalizationContext&);
Result<Expression> time_text_of_difference_by_days(Expression, const NormalizationContext&);
Result<Expression> time_text_of_sum(Expression, const NormalizationContext&);
Result<Expression> convert_tz_of_number_zones(Expression, const NormalizationContext&);
Result<Expression> time_format_by_parts(Expression, const NormalizationContext&);
// DuckDB's TRY_STRPTIME for MySQL (scalar_formats.cpp).
Result<Expression> try_strptime_by_str_to_date(Expression, const NormalizationContext&);

// DuckDB's interval makers of one unit count and SIGNBIT for MySQL and
// SQLite, its extreme-row aggregates for both and SEM for the three engines
// (scalar_duckdb_mysql_sqlite_calls).
Result<Expression> interval_of_unit_count(Expression, const NormalizationContext&);
Result<Expression> sign_bit_by_text(Expression, const NormalizationContext&);
Result<Expression> extreme_row_as_nulls_last(Expression, const NormalizationContext&);
Result<Expression> extreme_row_in_window_reported(Expression, const NormalizationContext&);
Result<Expression> mean_error_as_deviation_over_root_count(Expression, const NormalizationContext&);
Result<Expression> window_over_mean_error(Expression, const NormalizationContext&);
// Whether `e` is the form of DuckDB's SEM the rule above writes.
bool is_mean_error_form(const Expression& e);

// ------------------------------------------------------------ ClickHouse's own built-ins
// (scalar_clickhouse_calls.cpp)
Result<Expression> int_div_call(Expression, const NormalizationContext&);
Result<Expression> int_div_or_zero_call(Expression, const NormalizationContext&);
Result<Expression> modulo_call(Expression, const NormalizationContext&);
Result<Expression> multi_if_call(Expression, const NormalizationContext&);
Result<Expression> uniq_exact_call(Expression, const NormalizationContext&);

}  // namespace tarnwick::scalar
