// The small readers, tests and builders that the normalizers share: literal
// readers, numeric classes and integer widths of operands, float types by
// source dialect, the regular-expression argument conversions, PATINDEX
// matching, the constructors and tests of the node driver, and generated
// names that avoid the names a query already uses.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "normalization/context.h"

namespace tarnwick {

// The payload record that several kinds share (BinaryOp of + - * / %, Cast
// of the three casts, the set operations' record), for a node whose kind
// the caller has tested to be one of them.
template <class R>
R& shared_record(Expression& e) {
  return *static_cast<R*>(e.payload());
}
template <class R>
const R& shared_record(const Expression& e) {
  return *static_cast<const R*>(e.payload());
}

// ------------------------------------------------------------ literal readers
// The text of a `Literal` holding a plain string; nullptr otherwise.
const std::string* plain_string_text(const Expression& e);
// The text of any string-like literal (plain, national, triple-quoted,
// escape, dollar-quoted, raw); nullptr otherwise.
const std::string* string_like_text(const Expression& e);
// The text of a number `Literal`; nullptr otherwise.
const std::string* number_text(const Expression& e);
// Whether `e` is the number literal written exactly `text` ("0", "1").
bool is_number_literal(const Expression& e, std::string_view text);
// An optional sign and decimal digits read as a signed 64-bit value.
std::optional<std::int64_t> parse_i64(std::string_view text);
// A number literal read as a signed 64-bit value; a `Neg` of one negated.
std::optional<std::int64_t> literal_as_i64(const Expression& e);
// The capture groups of a regular expression: each `(` not escaped, not in
// a bracket expression and not opening a `(?` group. `groups` is their
// number; `non_capturing` the pattern with each of them written `(?:`.
struct CaptureGroups {
  int groups = 0;
  std::string non_capturing;
};
CaptureGroups capture_groups(std::string_view pattern);

// ------------------------------------------------------------ numeric classes
enum class NumericKind : std::uint8_t { Float = 0, Decimal = 1, Integer = 2, Unknown = 3 };
NumericKind numeric_kind_of_type(const ast::DataType& type);
NumericKind infer_numeric_kind(const Expression& e);
NumericKind integer_division_operand_kind(const Expression& e);

// An integer width (0 TINYINT, 1 SMALLINT, 2 INTEGER, 3 BIGINT) with its type.
struct IntegerWidth {
  std::uint8_t rank;
  ast::DataType type;
};
std::optional<IntegerWidth> integer_type_width(const ast::DataType& type);
std::optional<IntegerWidth> integer_operand_type(const Expression& operand, DialectType source);
Expression cast_to_integer_type(Expression operand, const ast::DataType& type);

// The class of a numeric literal: 0 zero, 1 finite nonzero, 2 not finite (or
// zero although its digits are not), 3 not a readable numeric literal.
struct LiteralClass {
  std::uint8_t cls;
  double value;
};
LiteralClass numeric_literal_class(const Expression& operand);
std::optional<ast::DataType> float_type_for_source(const ast::DataType& type, DialectType source);
Expression normalize_float_cast_types(Expression operand, DialectType source);
Expression truncated_division_as_numeric(Expression a, Expression b, DialectType target);

// ------------------------------------------------------------ builders
Expression make_cast(Expression e, ast::DataType to);
Expression make_lower_call(Expression e);
// An operand MySQL reads as a 64-bit integer, rounded half away from zero:
// CAST(ROUND(n) AS BIGINT), which DuckDB's ROUND gives for a DOUBLE and a
// DECIMAL alike; a whole number literal as written.
Expression rounded_to_bigint(Expression n);
// PATINDEX(pattern, this) > 0, both in LOWER when case-insensitive.
Expression patindex_match(Expression this_, Expression pattern, bool case_insensitive);
// `e` when it is a literal, an identifier or a column, else (e).
Expression paren_unless_simple(Expression e);
// (e) when `e` is + - * / % or MOD(), else `e`: every operand placed into a
// new arithmetic operator goes through it.
Expression paren_if_arithmetic(Expression e);
// The call as it was, for a call no rule rewrites: its name as written, its
// arguments, DISTINCT, comments and spelling flags; its qualifiers, ON
// ERROR, source dialect, span and inferred type are not carried.
Expression rebuilt_call(ast::Function call);
// ARRAY_LENGTH(copy of e).
Result<Expression> make_array_length_call(const Expression& e, const NormalizationContext& c);
// The count of every character of `x`, trailing spaces included, in the
// target's terms: its LENGTH, or, where the target's length leaves the
// trailing spaces out, LEN(x + 'x') - 1 (NULL for NULL).
Expression character_count(Expression x, const NormalizationContext& c);
// The test that an operand of a call or a join is NULL, for a value the
// target gives otherwise for a NULL operand (CONCAT and the joins that skip
// NULLs, GREATEST and LEAST), and the value guarded by it:
//   CASE WHEN a IS NULL OR b IS NULL ... THEN NULL ELSE value END
// A literal or a truth value is never NULL and has no test (none when no
// operand has one); a NULL literal operand makes the value NULL. With
// `joined`, an operand guarded so already (CASE WHEN t THEN NULL ELSE x || y
// END: the join of a chain) lends its test and stands as its join, so that
// a chain has one guard. The nodes built are normalized as the walk would.
struct OperandNullTest {
  bool null_operand = false;
  std::optional<Expression> any_null;
};
Result<OperandNullTest> operand_null_test(std::span<Expression* const> operands, bool joined,
                                          const NormalizationContext& c);
Result<Expression> null_guarded(OperandNullTest test, Expression value, const NormalizationContext& c);
ast::Identifier identifier_with_quoting(const bool& quoted, std::string_view text);
ast::DataType custom_type(std::string name);

// ------------------------------------------------------------ tests
bool contains_unnest(const Expression& e);
bool has_positional_struct(std::span<const Expression> elements);
bool is_unknown_data_type(const ast::DataType& type);
// A SIMILAR TO pattern that LIKE reads the same way: a string-like literal
// without a backslash or any of ? { | } ( ) * +.
bool similar_to_pattern_is_like_safe(const Expression& similar_to);
// Whether a timestamp text ends in a numeric UTC offset or a zone
// abbreviation (" utc", " gmt", " cet", " est", " pst", " cst", " mst").
bool has_numeric_utc_offset(std::string_view text);
// The timestamp type a literal text describes: YYYY-MM-DD, a blank or "T",
// HH:MM:SS, an optional fraction (its digit count is the precision) and an
// optional zone (anything else after the time). None for any other text.
std::optional<ast::DataType::Timestamp> timestamp_literal_type(std::string_view text);

// ------------------------------------------------------------ regular expressions
// Why a replacement's $N references have no \N form.
enum class GroupReferenceFault : std::uint8_t {
  NotNumbered,     // a $ not followed by a digit (a named group, a trailing $)
  MultiDigit,      // $NN: how far it reads depends on the pattern's groups
  TrailingEscape,  // a backslash that ends the text
};
// A REGEXP_REPLACE replacement that names its groups $N and escapes any
// character with a backslash, as one that names them \N (the whole match
// as `whole_match`) and escapes the backslash alone; none for a named or
// multi-digit group reference or a trailing $ or backslash (the reason in
// `fault` when given).
std::optional<std::string> dollar_groups_as_backslash(std::string_view replacement,
                                                      std::string_view whole_match,
                                                      GroupReferenceFault* fault = nullptr);
// A REGEXP_REPLACE replacement with $N references as DuckDB's \N.
Result<std::string> translate_duckdb_replacement(std::string_view replacement);
// Snowflake REGEXP_LIKE parameters folded into an inline flag prefix and the
// pattern anchored as ^(...)$; refused under strict where a parameter
// cannot be carried over, otherwise the node unchanged.
Result<Expression> anchor_snowflake_regexp_like(Expression regexp_like, const NormalizationContext& c);
// A regular expression without operators as the LIKE pattern that finds it
// anywhere in a text ('%...%', with % _ [ bracketed); none when the
// pattern uses any operator.
std::optional<std::string> regex_as_like_contains(std::string_view pattern);

// ------------------------------------------------------------ generated names
// The names a tree uses, ASCII lower-cased.
using UsedNames = std::set<std::string, std::less<>>;
void collect_used_names(UsedNames& names, const Expression& tree);
// `base`, or base_1, base_2, ...: the first whose lower-cased form is not in
// `names`; it is added there.
std::string claim_unique_name(UsedNames& names, std::string_view base);

}  // namespace tarnwick
