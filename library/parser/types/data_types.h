// Data types: the readers that turn the tokens of a SQL type into a
// `DataType` record, and the small operations they share.
//
// There are two guarded entries:
//   - `parse_guarded_data_type`: the general entry, used for cast targets,
//     column definitions, parameter and return types, the members of nested
//     types and the stand-alone type text. It knows the HANA and Oracle native
//     types and the full table of type names of every dialect.
//   - `parse_data_type_spec`: the entry used where a type stands inside an
//     expression (`::` casts, type tests, typed literals). It reads a smaller
//     set of forms and hands angle-bracket members to the general entry.
// Both take one step of the depth guard per nested type and run on a fresh
// stack segment when the stack runs low, so deeply nested types end in the
// depth-guard error, never in a crash.
//
// Numbers in type parameters (lengths, precisions, scales, dimensions,
// SRIDs) must fit the unsigned 32-bit fields of `DataType`; a value outside
// 0..4294967295 is a parse error, never silently narrowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "guard.h"
#include "tokens/token.h"

namespace tarnwick {

class Parser;

namespace ast {
struct DataType;
struct StructField;
struct OracleDataType;
enum class OracleCharacterKind : std::uint8_t;
}  // namespace ast

// ------------------------------------------------------------ shared helpers

// A number of a type parameter (an optional `-` and a Number token) that must
// fit the unsigned 32-bit fields: otherwise "Data type parameter must be
// between 0 and 4294967295, got {}" at the number.
Result<std::uint32_t> expect_type_parameter(Parser& p);
// No `(`, or `(n)`; empty parentheses are refused ("Expected number").
Result<std::optional<std::uint32_t>> read_required_length(Parser& p);
struct PrecisionScale {
  std::optional<std::uint32_t> precision;
  std::optional<std::uint32_t> scale;
};
// No `(`, `(p)` or `(p, s)`.
Result<PrecisionScale> read_precision_scale(Parser& p);
// A quoted name written back in double quotes, inner double quotes doubled.
std::string double_quoted_name(std::string_view name);
// VECTOR without `(`, `(n[, element word])` or `(type, n)`, the cursor after
// the word VECTOR.
Result<ast::DataType> parse_vector_type(Parser& p);
// VARBINARY without `(`, `()`, `(MAX)` or `(n)`, the cursor after the word.
Result<ast::DataType> parse_varbinary_type(Parser& p);
// The record of INT, INTEGER, TINYINT, SMALLINT or BIGINT with a length.
ast::DataType integer_type_for_name(std::string_view upper, std::optional<std::uint32_t> length);

// ------------------------------------------------------------ general entry

// The guarded entry: one depth step, the dispatch, the recorded depth
// failure in place of the result, then the Vertica type defaults.
Result<ast::DataType> parse_guarded_data_type(Parser& p);
// The dispatch without depth accounting (Vertica, spatial keyword, national
// character forms, HANA, Oracle, composite constructors, names).
Result<ast::DataType> read_data_type(Parser& p);
// The suffix step of a type read by name: Materialize LIST, COLLATE, ARRAY
// suffixes and the ClickHouse string rule.
Result<ast::DataType> finish_data_type(Parser& p, ast::DataType type);

// The general reading of a name by its row in the table of type names
// (`type_names.h`); names outside the table, and those the general reader has
// no rule for, are named types as written. `upper` is the ASCII upper-cased
// name, `written` the name as written; the cursor stands after the name.
Result<ast::DataType> parse_type_by_name(Parser& p, std::string_view upper, std::string_view written);
// HUGEINT, INT128 and (StarRocks) LARGEINT, ASCII case ignored.
bool is_int128_type_name(const Parser& p, std::string_view name);
// UINT8/UTINYINT ... UINT128/UHUGEINT, ASCII case ignored; none otherwise.
std::optional<ast::DataType> unsigned_type_for_name(std::string_view name);
// A type from one word without parameters; any other word is `Custom`
// holding the word exactly as given. Reads no tokens.
ast::DataType data_type_for_word(const Parser& p, std::string_view word);
// True when the current token's upper-cased text is one of the common type
// names (INT, VARCHAR, TIMESTAMP, ..., the unsigned names); consumes nothing.
bool is_type_name_token(const Parser& p);

// HANA native types: `upper` is one of the 22 HANA type names (after the
// HANA aliases); the cursor stands after the name.
Result<ast::DataType> read_hana_type(Parser& p, std::string_view upper);
// True for the 22 HANA type names that `read_hana_type` reads.
bool is_hana_type_name(std::string_view upper);

// Oracle native types: none outside Oracle and for names that are no Oracle
// types (nothing consumed then).
Result<std::optional<ast::DataType>> parse_oracle_data_type(Parser& p, std::string_view upper);
// A number checked against [min, max]: "{label} must be non-negative",
// "{label} must be between {min} and {max}".
Result<std::uint32_t> expect_bounded_u32(Parser& p, std::string_view label, std::uint32_t min,
                                         std::uint32_t max);
Result<std::uint32_t> parse_bounded_integer(Parser& p, std::string_view label, std::uint32_t min,
                                            std::uint32_t max);

// Nested type constructors, the cursor after the name; without a bracket
// each gives `Custom` named with the bare word and consumes nothing.
Result<ast::DataType> parse_map_type(Parser& p);
Result<ast::DataType> parse_row_type(Parser& p);
Result<ast::DataType> parse_record_type(Parser& p);
// Directly nested ARRAY levels are read in a loop (one depth step each).
Result<ast::DataType> parse_array_type(Parser& p);

// UNION members from struct fields: (name, type) pairs in order.
std::vector<std::tuple<std::string, ast::DataType>> struct_fields_to_union_members(
    std::vector<ast::StructField> fields);

// ------------------------------------------------------------ type text

// The parser's own SQL text of a type (used for COLLATE names and for types
// that statements keep as text).
std::string data_type_text(const ast::DataType& type);
// The same without time zones, for fewer kinds.
std::string data_type_plain_text(const ast::DataType& type);
// The structural debug text of a type: "Blob", "Bit { length: 1 }".
std::string data_type_debug_text(const ast::DataType& type);
std::string u32_decimal_text(std::uint32_t value);
std::string star_text();
// The SQL text of an Oracle type record ("VARCHAR2(10 BYTE)", "NUMBER(*, -2)").
std::string oracle_data_type_text(const ast::OracleDataType& type);

// ------------------------------------------------------------ expression entry

// The entry used inside expressions: one depth step, the reader, the
// recorded depth failure, then the Vertica type defaults.
Result<ast::DataType> parse_data_type_spec(Parser& p);
// The reader behind it.
Result<ast::DataType> parse_data_type_by_name(Parser& p);

// ------------------------------------------------------------ modifiers

// An optional COLLATE clause: the type becomes `Custom` "{type} COLLATE {c}".
Result<ast::DataType> parse_type_collation(Parser& p, ast::DataType type);
Result<ast::DataType> read_collate_suffix(Parser& p, ast::DataType type);
// Optional ARRAY / [n] suffixes, each wrapping the type in `Array`.
Result<ast::DataType> parse_array_type_suffixes(Parser& p, ast::DataType type);
Result<ast::DataType> read_array_suffix(Parser& p, ast::DataType type);
// Vertica normalization (a no-op in every other dialect); cannot fail.
ast::DataType apply_vertica_type_defaults(const Parser& p, ast::DataType type);
// The closing `>` of an angle-bracket type; a `>>` token is split in place.
Result<Token> expect_closing_angle(Parser& p);
// The tokens up to the closing `)` (not consumed) rebuilt as text.
Result<std::string> read_raw_type_arguments(Parser& p);
// "skip " at the start and after ", " becomes "SKIP ".
std::string normalize_skip_keywords(std::string_view text);

// ------------------------------------------------------------ struct fields

// The guarded entry of a struct field list; the closing token is left for
// the caller.
Result<std::vector<ast::StructField>> parse_struct_fields(Parser& p, bool parenthesised);
// The list itself (called through `parse_struct_fields`).
Result<std::vector<ast::StructField>> parse_struct_field_list(Parser& p, bool parenthesised);
// The type after a consumed and upper-cased keyword (MAP<..>, ROW(..),
// ARRAY<..>, STRUCT.., unsigned and 128-bit names).
Result<ast::DataType> parse_keyword_nested_type(Parser& p, std::string_view upper);
// The part after a consumed STRUCT keyword.
Result<ast::DataType> parse_struct_type_body(Parser& p);

// ------------------------------------------------------------ Vertica

// The Vertica type forms; none outside Vertica and when no form starts here.
Result<std::optional<ast::DataType>> parse_vertica_data_type(Parser& p);
// An optional "(n)", n an unsigned 32-bit decimal.
Result<std::optional<std::uint32_t>> parse_optional_paren_bound(Parser& p);
struct IntervalQualifier {
  std::optional<std::string> unit;
  std::optional<std::string> end_unit;
};
Result<IntervalQualifier> parse_vertica_interval_qualifier(Parser& p);
Result<std::uint32_t> expect_non_negative_integer(Parser& p);
// In Vertica, a following "(n)" is appended to the word as "word(n)".
Result<std::string> append_vertica_length_suffix(Parser& p, std::string word);
Result<std::string> read_interval_unit_precision(Parser& p, std::string word);

// ------------------------------------------------------------ Oracle and geometry

// The length clause of an Oracle character type, after CHAR, VARCHAR2, NCHAR
// or NVARCHAR2.
Result<ast::DataType> parse_oracle_character_length(Parser& p, ast::OracleCharacterKind kind);
Result<ast::DataType> parse_oracle_character_type(Parser& p, ast::OracleCharacterKind kind);

struct SpatialParameters {
  std::optional<std::string> subtype;
  std::optional<std::uint32_t> srid;
};
// The parameters after GEOMETRY or GEOGRAPHY: none, "(srid)", "(subtype)" or
// "(subtype, srid)".
Result<SpatialParameters> parse_geometry_type_parameters(Parser& p);
Result<SpatialParameters> parse_spatial_type_args(Parser& p);

// ------------------------------------------------------------ library entry

// Tokenizes `sql` with the dialect and reads it as one data type (with an
// optional `;`) through `parse_standalone_data_type`, under the given limits
// (the defaults when none are given).
Result<ast::DataType> parse_data_type(std::string_view sql, DialectType dialect,
                                      std::optional<ComplexityGuardOptions> limits = std::nullopt);

}  // namespace tarnwick
