// The optimizer's dialect features: what the rewrites must know of how a
// dialect evaluates, so that a folded constant gives the value the engine
// would have computed.
//
// Each dialect has one immutable row (`optimizer_features`), built from its
// parent's row with the fields it changes. Rules read a row; they never
// compare dialects themselves.
#pragma once

#include <cstdint>
#include <optional>

#include "dialect_type.h"
#include "optimizer/identifier_case_rule.h"

namespace tarnwick {

// The reserved-word list that identifier quoting adds to the base list.
enum class ReservedWords : std::uint8_t {
  common,
  postgresql,
  mysql,
  bigquery,
  snowflake,
  duckdb,
  hive,
  trino,
  redshift,
  tsql,
  oracle,
  clickhouse,
};

// What NULL meeting NULL in a set operation's column gives.
enum class NullPairType : std::uint8_t { Null, Text, Int64, Int };
// Which rules give the common type of two set-operation branches.
enum class SetOperationTypeRules : std::uint8_t {
  General,       // the steps below
  SameTypeOnly,  // equal types only (sqlite)
  SameClass,     // the left type, where both are numbers, strings, temporals or binaries (teradata)
  Oracle,        // Oracle's numeric and character rules, then the steps below
};
// The common type of a signed and an unsigned integer.
enum class MixedSignIntegerUnion : std::uint8_t {
  None,                      // none
  NextSignedWidth,           // the signed type one step wider; none past 64 bits (clickhouse)
  NextSignedWidthOrDecimal,  // the same, DECIMAL(20, 0) for a 64-bit unsigned (datafusion)
};
// The common type of two numbers when one is a float.
enum class FloatUnion : std::uint8_t {
  Standard,           // DOUBLE if either is, else the float
  DoubleUnlessFloat,  // DOUBLE, none when either is FLOAT (spark)
  Double,             // DOUBLE
  ByIntegerWidth,     // DOUBLE for an integer of 25..53 bits, none wider or with a decimal (clickhouse)
  None,               // none
};
// The common type of two decimals (or a decimal and an integer).
enum class DecimalUnion : std::uint8_t {
  Digits,      // the digits both need, up to `decimal_union_max_precision`
  Unbounded,   // DECIMAL without precision
  BigNumeric,  // BIGNUMERIC when either is, else NUMERIC (bigquery)
  None,        // none
};
// The common type of two strings.
enum class StringUnion : std::uint8_t {
  VarChar,            // VARCHAR of the larger length
  TextOrVarChar,      // TEXT when either is, else VARCHAR
  UnsizedVarChar,     // VARCHAR
  String,             // STRING
  StringWithAString,  // STRING when either is STRING or TEXT, else VARCHAR
};
// How two structs unify.
enum class StructUnion : std::uint8_t {
  ByPosition,      // field by field
  MergedByName,    // fields matched by name in any case, the others added (duckdb)
  ByExactName,     // fields matched by exact name (datafusion)
  SameFieldTypes,  // field by field, each of equal types (bigquery)
};
// The string type a set operation's column of strings takes by default.
enum class DefaultStringType : std::uint8_t { VarChar, Text, String };
// How two arrays unify.
enum class ArrayUnion : std::uint8_t { None, Unified, SameElement };
// The type a set operation's column gives a number literal with a decimal
// point (and no exponent).
enum class DecimalLiteralType : std::uint8_t {
  Inferred,           // the type inference gives
  DecimalWithDigits,  // DECIMAL of its own digits
  UnsizedDecimal,     // DECIMAL without precision and scale
};

struct OptimizerFeatures {
  // 'a' = 'b' and 'a' <> 'b' of two string literals compare their bytes (a
  // case- or accent-insensitive default collation makes 'a' = 'A' true).
  bool string_equality_bytewise = true;
  // 'a' < 'b' of two string literals orders by bytes (a linguistic default
  // collation orders 'a' before 'B').
  bool string_order_bytewise = false;
  // x || NULL is NULL (not x, as where NULL is the empty string).
  bool null_concat_is_null = true;
  // The words that must be quoted as names, beyond the base list.
  ReservedWords reserved_words = ReservedWords::common;

  // ---- set operations: what a column's branches give (set_operation_columns, common_types)
  NullPairType null_pair_type = NullPairType::Null;
  // NULL meeting a typed column leaves no type.
  bool null_meeting_a_type_conflicts = false;
  // NULL meeting a typed column makes it Nullable(t).
  bool null_makes_column_nullable = false;
  // An untyped string literal takes the other branch's type.
  bool string_literal_takes_other_type = false;
  // A string literal meeting a temporal type is read as one when its text is a value of it.
  bool string_literal_reads_as_temporal = false;
  SetOperationTypeRules set_operation_type_rules = SetOperationTypeRules::General;
  // Integers are INT64, floats FLOAT64, decimals NUMERIC and strings STRING.
  bool one_type_per_number_and_string_family = false;
  // FLOAT and DOUBLE are one type, FLOAT.
  bool floats_are_one_type = false;
  // REAL and DECIMAL are DOUBLE.
  bool reals_and_decimals_are_double = false;
  // Float32, Int8 ... Int64 name the numeric types; other named types are upper-cased.
  bool sized_numeric_type_names = false;
  // Unsigned integers meeting signed ones (and BOOLEAN) promote to a wider
  // signed type, in arithmetic too.
  bool unsigned_integer_promotion = false;
  MixedSignIntegerUnion mixed_sign_integer_union = MixedSignIntegerUnion::None;
  FloatUnion float_union = FloatUnion::Standard;
  // BIGINT, FLOAT and DOUBLE have decimal digits: (20, 0), (14, 7), (30, 15).
  bool float_decimal_digits = false;
  // Every integer has 38 decimal digits.
  bool integer_decimal_digits_38 = false;
  DecimalUnion decimal_union = DecimalUnion::Digits;
  std::uint32_t decimal_union_max_precision = 38;
  // Past the maximum precision, the scale is given up for the integer digits.
  bool decimal_union_gives_up_scale = false;
  StringUnion string_union = StringUnion::VarChar;
  // CHAR meeting CHAR stays CHAR.
  bool char_union_keeps_char = false;
  StructUnion struct_union = StructUnion::ByPosition;
  // A float meeting a decimal gives a decimal.
  bool float_decimal_union_is_decimal = false;
  // A string meeting a number, a BOOLEAN or a temporal gives VARCHAR.
  bool string_union_takes_scalars = false;
  // A string meeting a number gives the default string type.
  bool string_union_takes_numbers = false;
  // BOOLEAN meeting an integer gives the integer.
  bool boolean_union_takes_integers = false;
  // FLOAT without scale is REAL or DOUBLE by its precision.
  bool float_named_by_precision = false;
  // Two temporal types have a common type.
  bool temporal_union = true;
  // BINARY meeting BINARY stays BINARY of the larger length.
  bool binary_union_keeps_binary = false;
  DefaultStringType default_string_type = DefaultStringType::VarChar;
  ArrayUnion array_union = ArrayUnion::None;
  bool list_union = false;
  bool map_and_struct_union = false;

  // ---- type inference (type_inference)
  // SUM of integers (and BOOLEAN) is INT128.
  bool integer_sum_is_int128 = false;
  // SUM, IFNULL, COALESCE, DATE_TRUNC, REGEXP_EXTRACT_ALL called by name, and
  // ARRAY_TO_STRING, MONTHNAME, DAYNAME ..., have the types of the dialect's own functions.
  bool named_call_types = false;
  // EXTRACT gives BIGINT (DOUBLE for EPOCH and JULIAN), else INT.
  bool extract_is_bigint = false;
  // MEDIAN has a known type.
  bool median_typed = false;
  // ARRAY(...) called without quotes constructs an array.
  bool array_call_constructs_array = false;

  // ---- names and literals (qualify_tables, annotate_types, set_operation_types)
  // How the tables a query names are compared.
  IdentifierCaseRule qualify_name_case = IdentifierCaseRule::lower_unquoted;
  // A WITH clause may refer to itself without RECURSIVE.
  bool with_refers_to_itself_without_recursive = false;
  DecimalLiteralType decimal_literal_type = DecimalLiteralType::Inferred;
};

// The row of a dialect; no dialect gives generic's row.
const OptimizerFeatures& optimizer_features(std::optional<DialectType> dialect);

}  // namespace tarnwick
