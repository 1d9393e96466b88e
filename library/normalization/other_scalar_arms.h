// What the files of the scalar normalizer's second half share: the arm
// signature, the arms each family file defines, and the small builders of
// calls, casts and date units the arms use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/context.h"
#include "normalization/helpers.h"

namespace tarnwick::other_scalar {

// One arm: the call taken apart (its argument list is the arm's to take) and
// the run's dialects and strictness.
using Arm = Result<Expression> (*)(ast::Function call, const NormalizationContext& c);

// ------------------------------------------------------------ builders
// A new call of `name` with only its arguments set.
Expression fresh_call(std::string_view name, std::vector<Expression> args);
template <class... E>
Expression fresh(std::string_view name, E&&... e) {
  std::vector<Expression> v;
  v.reserve(sizeof...(e));
  (v.push_back(std::forward<E>(e)), ...);
  return fresh_call(name, std::move(v));
}
ast::DataType timestamp_type(bool zoned = false);
ast::DataType date_type();
// An unquoted identifier named `name`, as an expression.
Expression unit_identifier(std::string_view name);

// ------------------------------------------------------------ date units
// The upper-case text of a unit argument: a string literal's text, an
// identifier's or column's name, a variable's text, NAME(first) for a call;
// "DAY" for any other node.
std::string unit_text_or_day(const Expression& e);
// A unit text read as an interval unit: names with their usual
// abbreviations, ISOWEEK and WEEK(...) as WEEK, anything else DAY.
ast::IntervalUnit classify_date_unit(std::string_view upper);
std::string_view interval_unit_name(ast::IntervalUnit unit);
// The unit text a target that spells full unit names gets: the canonical
// name of a known unit word, the text itself otherwise (WEEK(MONDAY)).
std::string canonical_unit_text(std::string_view upper);
// The amount and unit of an interval argument (INTERVAL n unit, or a cast
// of interval text); an argument that is no interval is a number of days.
// A whole number written as text (INTERVAL '2' MONTH) is read as the number.
struct IntervalSplit {
  Expression amount;
  ast::IntervalUnit unit = ast::IntervalUnit::Day;
};
IntervalSplit split_interval_argument(Expression iv);
// INTERVAL <amount> <unit> (simple unit, singular).
Expression unit_interval(Expression amount, ast::IntervalUnit unit);
// INTERVAL 'n UNIT' for a literal amount; for any other amount
// (amount) * INTERVAL '1 UNIT', so that a column amount is never lost.
Expression interval_text_times_amount(Expression amount, std::string_view unit);
// Whether an amount is a literal the interval text may hold (a number or
// string literal, or the negation of one).
bool is_literal_amount(const Expression& e);
// The kinds of literal a literal reader or cast takes, as bits.
enum LiteralKind : std::uint8_t {
  kStringLiteral = 1,
  kDateLiteral = 2,
  kTimeLiteral = 4,
  kTimestampLiteral = 8,
  kDatetimeLiteral = 16,
};
// The quoted text of a literal of one of `kinds`; nullptr otherwise.
const std::string* literal_text_of(const Expression& e, std::uint8_t kinds);
// A literal of one of `kinds` as CAST('text' AS type); anything else
// unchanged.
Expression cast_literal_of(Expression e, std::uint8_t kinds, ast::DataType type);
// A number literal (or its negation) as the string literal of its text;
// anything else unchanged.
Expression number_literal_as_string(Expression e);
// A string literal (or a DATE literal) cast to DATE / TIMESTAMP /
// DATETIME2 / DATETIME; anything else unchanged.
Expression cast_string_literal_arg(Expression e);
Expression cast_string_literal_to_timestamp(Expression e);
Expression cast_string_literal_to_datetime2(Expression e);
Expression cast_string_literal_to_datetime(Expression e);

// A string, TIMESTAMP or DATETIME literal cast to TIMESTAMP WITH TIME ZONE;
// anything else unchanged.
Expression cast_temporal_literal_to_timestamptz(Expression e);
// DATE_TRUNC('WEEK', e), with e + INTERVAL 'offset' DAY truncated instead
// when an offset is given (a week that starts on another day than Monday).
Expression week_start_date_trunc(Expression e, std::optional<std::string_view> offset);

// Whether a string, DATE, TIMESTAMP or DATETIME literal's year (its first
// four bytes, a leading "+" among them) lies outside 1900 to 2299.
bool timestamp_literal_year_out_of_range(const Expression& e);

// The numeric kind of x / y: an integer quotient counts as a float, so
// Integer is never returned.
NumericKind quotient_numeric_kind(const Expression& x, const Expression& y);
// SAFE_DIVIDE over floats for ClickHouse: NULL on a zero divisor or an
// overflow of finite operands, NaN kept.
Result<Expression> build_float_safe_divide(Expression x, Expression y, const NormalizationContext& c);

// ------------------------------------------------------------ arms
Result<Expression> div_arm(ast::Function, const NormalizationContext&);
Result<Expression> mod_arm(ast::Function, const NormalizationContext&);
Result<Expression> int64_arm(ast::Function, const NormalizationContext&);
Result<Expression> round_arm(ast::Function, const NormalizationContext&);
Result<Expression> safe_add_arm(ast::Function, const NormalizationContext&);
Result<Expression> countif_arm(ast::Function, const NormalizationContext&);

Result<Expression> md5_arm(ast::Function, const NormalizationContext&);
Result<Expression> sha1_arm(ast::Function, const NormalizationContext&);
Result<Expression> sha256_arm(ast::Function, const NormalizationContext&);
Result<Expression> sha512_arm(ast::Function, const NormalizationContext&);
Result<Expression> to_hex_arm(ast::Function, const NormalizationContext&);

Result<Expression> instr_arm(ast::Function, const NormalizationContext&);
Result<Expression> string_arm(ast::Function, const NormalizationContext&);
Result<Expression> concat_arm(ast::Function, const NormalizationContext&);
Result<Expression> length_arm(ast::Function, const NormalizationContext&);
Result<Expression> to_json_arm(ast::Function, const NormalizationContext&);
Result<Expression> reduce_arm(ast::Function, const NormalizationContext&);

Result<Expression> struct_arm(ast::Function, const NormalizationContext&);

Result<Expression> date_arm(ast::Function, const NormalizationContext&);
Result<Expression> time_arm(ast::Function, const NormalizationContext&);
Result<Expression> datetime_arm(ast::Function, const NormalizationContext&);
Result<Expression> last_day_arm(ast::Function, const NormalizationContext&);

Result<Expression> dateadd_arm(ast::Function, const NormalizationContext&);
Result<Expression> date_add_arm(ast::Function, const NormalizationContext&);
Result<Expression> date_sub_arm(ast::Function, const NormalizationContext&);
Result<Expression> datediff_arm(ast::Function, const NormalizationContext&);

Result<Expression> date_diff_arm(ast::Function, const NormalizationContext&);
Result<Expression> date_trunc_arm(ast::Function, const NormalizationContext&);
Result<Expression> timestamp_arm(ast::Function, const NormalizationContext&);
Result<Expression> unix_date_arm(ast::Function, const NormalizationContext&);
Result<Expression> unix_seconds_arm(ast::Function, const NormalizationContext&);
Result<Expression> unix_millis_arm(ast::Function, const NormalizationContext&);
Result<Expression> unix_micros_arm(ast::Function, const NormalizationContext&);

Result<Expression> timestamp_diff_arm(ast::Function, const NormalizationContext&);
Result<Expression> datetime_diff_arm(ast::Function, const NormalizationContext&);
Result<Expression> time_diff_arm(ast::Function, const NormalizationContext&);
Result<Expression> datetime_trunc_arm(ast::Function, const NormalizationContext&);
Result<Expression> timestamp_trunc_arm(ast::Function, const NormalizationContext&);

Result<Expression> add_months_arm(ast::Function, const NormalizationContext&);
Result<Expression> timestamp_add_arm(ast::Function, const NormalizationContext&);
Result<Expression> timestamp_sub_arm(ast::Function, const NormalizationContext&);
Result<Expression> make_interval_arm(ast::Function, const NormalizationContext&);

Result<Expression> parse_datetime_arm(ast::Function, const NormalizationContext&);
Result<Expression> parse_timestamp_arm(ast::Function, const NormalizationContext&);
Result<Expression> format_datetime_arm(ast::Function, const NormalizationContext&);
Result<Expression> format_timestamp_arm(ast::Function, const NormalizationContext&);
Result<Expression> timestamp_seconds_arm(ast::Function, const NormalizationContext&);
Result<Expression> timestamp_millis_arm(ast::Function, const NormalizationContext&);
Result<Expression> timestamp_micros_arm(ast::Function, const NormalizationContext&);
Result<Expression> current_date_arm(ast::Function, const NormalizationContext&);
Result<Expression> current_time_arm(ast::Function, const NormalizationContext&);
Result<Expression> current_datetime_arm(ast::Function, const NormalizationContext&);
Result<Expression> current_timestamp_arm(ast::Function, const NormalizationContext&);

Result<Expression> regexp_extract_arm(ast::Function, const NormalizationContext&);
Result<Expression> regexp_extract_all_arm(ast::Function, const NormalizationContext&);
Result<Expression> regexp_contains_arm(ast::Function, const NormalizationContext&);
Result<Expression> contains_substr_arm(ast::Function, const NormalizationContext&);

Result<Expression> generate_array_arm(ast::Function, const NormalizationContext&);
Result<Expression> generate_date_array_arm(ast::Function, const NormalizationContext&);
Result<Expression> generate_timestamp_array_arm(ast::Function, const NormalizationContext&);
Result<Expression> array_to_string_arm(ast::Function, const NormalizationContext&);
Result<Expression> array_concat_agg_arm(ast::Function, const NormalizationContext&);
Result<Expression> percentile_cont_arm(ast::Function, const NormalizationContext&);
Result<Expression> json_value_array_arm(ast::Function, const NormalizationContext&);
Result<Expression> to_json_string_arm(ast::Function, const NormalizationContext&);

Result<Expression> parse_date_arm(ast::Function, const NormalizationContext&);
Result<Expression> format_date_arm(ast::Function, const NormalizationContext&);

Result<Expression> safe_divide_arm(ast::Function, const NormalizationContext&);
Result<Expression> safe_subtract_arm(ast::Function, const NormalizationContext&);
Result<Expression> safe_multiply_arm(ast::Function, const NormalizationContext&);

Result<Expression> json_query_arm(ast::Function, const NormalizationContext&);
Result<Expression> array_concat_arm(ast::Function, const NormalizationContext&);
Result<Expression> array_filter_arm(ast::Function, const NormalizationContext&);
Result<Expression> array_reverse_arm(ast::Function, const NormalizationContext&);
Result<Expression> edit_distance_arm(ast::Function, const NormalizationContext&);
Result<Expression> generate_uuid_arm(ast::Function, const NormalizationContext&);

}  // namespace tarnwick::other_scalar
