// The names of the data types per target: the row the type writer
// (data_types.cpp) reads in place of comparing dialects.
//
// Each dialect's row starts as a copy of its parent's row in the dialect
// tree (`dialect_parent`, dialect_type.h) and changes what differs
// (type_features.cpp); generation without a target uses the generic row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "dialect_type.h"
#include "generator/types/builtin_type_words.h"

namespace tarnwick {

// The parameters a data type name takes: none, a length `(n)`, or a
// precision and scale `(p[, s])`.
enum class TypeParams : std::uint8_t { None, Length, PrecisionScale };

// How one data type is named in a target.
struct TypeSpelling {
  std::string_view name;
  TypeParams params = TypeParams::None;
  bool as_given = false;  // written exactly, not in keyword case
  bool wrap = false;      // in Nullable(...) where the column may hold NULL (clickhouse)
};
inline constexpr TypeSpelling type_word(std::string_view name, TypeParams params = TypeParams::None) {
  return TypeSpelling{name, params, false, false};
}
inline constexpr TypeSpelling type_name_as_given(std::string_view name,
                                                 TypeParams params = TypeParams::None) {
  return TypeSpelling{name, params, true, false};
}
inline constexpr TypeSpelling nullable_wrapped_type(std::string_view name) {
  return TypeSpelling{name, TypeParams::None, true, true};
}

// How CHAR(n) is written.
enum class CharTypeForm : std::uint8_t {
  Char,               // CHAR(n)
  Text,               // TEXT
  String,             // STRING
  StringWhenUnsized,  // STRING without a length, else CHAR(n)
  VarChar,            // VARCHAR(n)
};
// How GEOMETRY and GEOGRAPHY are written.
enum class SpatialTypeForm : std::uint8_t {
  Parameterized,  // GEOMETRY(subtype, srid)
  SridSuffix,     // the subtype word (or GEOMETRY) then SRID n (mysql)
  Geography,      // GEOGRAPHY for both (bigquery)
};
// How ARRAY<t> is written.
enum class ArrayTypeForm : std::uint8_t {
  Angle,     // ARRAY<t>
  Call,      // `array_type_call`(t)
  Brackets,  // t[] or t[n]
  Suffix,    // t ARRAY (hana)
  Replaced,  // `array_type_replacement`: the target stores arrays as that type
};
// How MAP<k, v> is written.
enum class MapTypeForm : std::uint8_t {
  Angle,           // MAP<k, v>
  Call,            // MAP(k, v)
  Brackets,        // MAP[k => v] (materialize)
  KeyNotNullable,  // Map(k, v), the key never in Nullable(...) (clickhouse)
};

// Whose table renames a named type (a type name kept as the reader found it).
enum class NamedTypeRenames : std::uint8_t { Generic, ClickHouse, Snowflake, Fabric, Dremio, Exasol };
// A whole type name written as another.
struct TypeNameRename {
  std::string_view from;  // upper case
  std::string_view to;
};

// The names of the data types, per target.
struct DataTypeFeatures {
  // The families of named types.
  TypeSpelling boolean_type_spelling = type_word("BOOLEAN");
  TypeSpelling tinyint_type_spelling = type_word("TINYINT", TypeParams::Length);
  TypeSpelling smallint_type_spelling = type_word("SMALLINT", TypeParams::Length);
  TypeSpelling int_type_spelling = type_word("INT", TypeParams::Length);
  TypeSpelling bigint_type_spelling = type_word("BIGINT", TypeParams::Length);
  TypeSpelling int128_type_spelling = type_word("INT128");
  TypeSpelling uint8_type_spelling = type_word("UTINYINT");
  TypeSpelling uint16_type_spelling = type_word("USMALLINT");
  TypeSpelling uint32_type_spelling = type_word("UINTEGER");
  TypeSpelling uint64_type_spelling = type_word("UBIGINT");
  TypeSpelling uint128_type_spelling = type_word("UINT128");
  TypeSpelling float_type_spelling = type_word("FLOAT", TypeParams::PrecisionScale);
  TypeSpelling real_type_spelling = type_word("REAL", TypeParams::PrecisionScale);
  TypeSpelling double_type_spelling = type_word("DOUBLE", TypeParams::PrecisionScale);
  TypeSpelling text_type_spelling = type_word("TEXT");
  TypeSpelling text_with_length_type_spelling = type_name_as_given("TEXT", TypeParams::Length);
  TypeSpelling binary_type_spelling = type_word("BINARY", TypeParams::Length);
  TypeSpelling varbinary_type_spelling = type_word("VARBINARY", TypeParams::Length);
  TypeSpelling blob_type_spelling = type_word("BLOB");
  // The type a VARBINARY without a length read from another dialect is
  // written as, where the unsized VARBINARY here holds a byte or is
  // refused (empty: written as it is).
  std::string_view unsized_varbinary_type{};
  TypeSpelling bit_type_spelling = type_word("BIT", TypeParams::Length);
  TypeSpelling json_type_spelling = type_word("JSON");
  TypeSpelling jsonb_type_spelling = type_word("JSON");
  TypeSpelling uuid_type_spelling = type_word("UUID");
  // FLOAT(p) keeps its precision (else FLOAT).
  bool float_precision_written = true;
  // Source: every floating type (REAL, FLOAT, DOUBLE) holds 8 bytes, so a
  // FLOAT or REAL read here is written as the target's double.
  bool floats_are_doubles = false;
  // CHAR(n).
  CharTypeForm char_type_form = CharTypeForm::Char;
  // VARCHAR without a length, and with one.
  std::string_view unsized_varchar_type = "VARCHAR";
  std::string_view sized_varchar_type = "VARCHAR";
  // VARCHAR without a length holds a fixed length here or is refused: one
  // read from a dialect where it holds any length is written as the text
  // type (`text_type_spelling`), NVARCHAR as `unbounded_national_text_type`
  // where there is one; one outside a cast read from a dialect that gives
  // it a length (`unsized_varchar_column_length`) is written with that
  // length.
  bool unsized_varchar_bounded = false;
  std::string_view unbounded_national_text_type{};
  // Text of any length as written here (`text_type_spelling`, the national
  // one) is not compared: it is no DISTINCT item, GROUP BY or ORDER BY key,
  // nor an item of UNION, INTERSECT or EXCEPT without ALL.
  bool unbounded_text_not_comparable = false;
  // VARCHAR, and the word NVARCHAR is written as, are refused without a
  // length: one outside a cast read from a dialect that gives it a length
  // (`unsized_varchar_column_length`) is written with that length.
  bool unsized_varchar_refused = false;
  // A column (outside a cast) of VARCHAR without a length, as this
  // dialect reads it, is written with the length it holds here
  // (`unsized_varchar_column_length` of its own feature row).
  bool unsized_varchar_column_length_written = false;
  // VARCHAR((n)) keeps its doubled parentheses.
  bool varchar_keeps_parenthesized_length = true;
  // STRING without a length, and with one.
  TypeSpelling string_type_spelling = type_word("STRING");
  TypeSpelling sized_string_type_spelling = type_word("STRING", TypeParams::Length);
  // BINARY(n) in Nullable(...) where the column may hold NULL (clickhouse).
  bool binary_type_in_nullable = false;
  // TIME, and TIME WITH TIME ZONE: its name, and whether WITH TIME ZONE follows it.
  TypeSpelling time_type_spelling = type_word("TIME", TypeParams::Length);
  TypeSpelling time_tz_type_spelling = type_word("TIME", TypeParams::Length);
  bool time_tz_words_after = true;
  // TIMESTAMP, and TIMESTAMP WITH TIME ZONE where the feature row's
  // `timestamp_tz_spelling` is off.
  TypeSpelling timestamp_type_spelling = type_word("TIMESTAMP", TypeParams::Length);
  TypeSpelling timestamp_tz_type_spelling = type_word("TIMESTAMPTZ", TypeParams::Length);
  // The type of a timestamp with a precision, plain or zoned, where it is
  // another type than the one without (ClickHouse's DateTime64(p)); empty:
  // the spellings above.
  TypeSpelling fraction_timestamp_type_spelling = {};
  // GEOMETRY and GEOGRAPHY: the form, GEOGRAPHY without parameters, the GEOMETRY word.
  SpatialTypeForm spatial_type_form = SpatialTypeForm::Parameterized;
  bool geography_type_bare = false;
  std::string_view geometry_type_word = "GEOMETRY";
  // ARRAY<t>: the form, the type that replaces it, the call name.
  ArrayTypeForm array_type_form = ArrayTypeForm::Angle;
  std::string_view array_type_replacement{};
  TypeSpelling array_type_call = type_word("ARRAY");
  // STRUCT as a call, `name`(f t, ...); none: STRUCT<f t> (and STRUCT(f t) nested
  // where `nested_struct_as_call`).
  TypeSpelling struct_type_call{};
  bool nested_struct_as_call = true;
  MapTypeForm map_type_form = MapTypeForm::Angle;
  // VECTOR(n, I32): the element type as a code (singlestore).
  bool vector_element_codes = false;
  // Nullable(t) written (else t; clickhouse).
  bool nullable_type_written = false;
  // The scalar type of a CAST written in Nullable(...): a type that holds
  // no NULL refuses the cast of one (clickhouse).
  bool cast_types_in_nullable = false;
  // ENUM(...): the call name.
  TypeSpelling enum_type_call = type_word("ENUM");

  // Named types: the table that renames them, and whole names written as others.
  NamedTypeRenames named_type_renames = NamedTypeRenames::Generic;
  std::span<const TypeNameRename> type_name_renames{};
  // BOOL, INT64, FLOAT64 and BYTES are the target's own names.
  bool int64_type_names_kept = false;
  // NCHAR and NVARCHAR are the target's own names.
  bool national_char_names_kept = false;
  // NCHAR and NVARCHAR are the target's own names in a tree read in the
  // target's dialect, and with `unknown_national_char_names_kept` in one of
  // no known dialect too; another dialect's are written as CHAR and VARCHAR.
  bool own_national_char_names_kept = false;
  bool unknown_national_char_names_kept = false;
  // NVARCHAR(n) as this type (NCHAR(n) kept); none: VARCHAR(n) and CHAR(n).
  std::string_view national_varchar_type{};
  // VARCHAR2 and NVARCHAR2 are the target's own names.
  bool varchar2_names_kept = false;
  std::string_view longvarchar_type = "VARCHAR";
  // TINYTEXT..LONGTEXT and TINYBLOB..LONGBLOB as these types; none: the
  // target's own names, kept.
  std::string_view long_text_type = "TEXT";
  std::string_view long_blob_type = "BLOB";
  // DATETIME2, SMALLDATETIME, DATETIMEOFFSET and UNIQUEIDENTIFIER are the
  // target's own names.
  bool datetime2_names_kept = false;
  // Read from this dialect, DATETIME is no type of its own: a column of that
  // type is of a type the user made, whose name is kept.
  bool datetime_is_user_type = false;
  // BIT is the target's own name (else BOOLEAN).
  bool bit_name_kept = false;
  // BYTES as this type.
  std::string_view bytes_type = "VARBINARY";
  // NCHAR and NVARCHAR as this type, with their length where
  // `national_char_type_keeps_length`; none: CHAR and VARCHAR with it. Without
  // a length, as `unsized_national_char_type` where there is one.
  std::string_view national_char_type{};
  bool national_char_type_keeps_length = false;
  std::string_view unsized_national_char_type{};
  // VARCHAR2 and NVARCHAR2 as this type, without their length; none: VARCHAR
  // with it.
  std::string_view varchar2_type{};
  // DATETIME is the target's own name (else TIMESTAMP).
  bool datetime_name_kept = false;
  // DATETIME2, SMALLDATETIME and DATETIMEOFFSET as TIMESTAMP and TIMESTAMPTZ
  // keep their precision.
  bool timestamp_rename_keeps_precision = false;
  // UNIQUEIDENTIFIER as this type.
  std::string_view uniqueidentifier_type = "UUID";
  // Between a STRUCT<...> field's name and its type; none: the dialect's
  // setting.
  std::string_view struct_field_separator{};
  // The dialect whose names the types of a statement written the Hive way
  // take (Athena's DDL: Hive's STRING, ARRAY<...>, STRUCT<...>); none: this
  // row's.
  std::optional<DialectType> hive_syntax_type_names{};
  // The built-in type names of the readers' list (builtin_type_words.h)
  // that the target has, where the set is known: a named type kept as read
  // whose name is on the list and not in the set is reported.
  bool builtin_type_words_known = false;
  BuiltinTypeWords builtin_type_words{};
  // An integer type takes no display width here (MySQL's INT(11)): the
  // width, which never changes a value, is left out.
  bool integer_display_width_refused = false;
};

// The row of a target dialect; none gives the generic row.
const DataTypeFeatures& data_type_features(std::optional<DialectType> target);

// Whether a named type kept as read (`upper`: its name without parameters,
// in upper case) is a built-in type of the readers' list that the target's
// known set lacks: the type writer reports it, so a rewrite that leaves
// such a type as read need not report it a second time.
inline bool builtin_type_word_lacking(const DataTypeFeatures& types, std::string_view upper) {
  if (!types.builtin_type_words_known) return false;
  const std::optional<std::size_t> at = builtin_type_word(upper);
  return at && !types.builtin_type_words.has(*at);
}

}  // namespace tarnwick
