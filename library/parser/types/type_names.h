// The table of type names shared by the two type readers.
//
// Each row gives, for one upper-cased name, the rule the general entry
// (`parse_type_by_name`) reads it with and the rule the expression entry
// (`parse_data_type_spec`) reads it with. A rule names a family of names; each
// reader has its own reading of a family, and where the two readings of one
// name differ the row says so with different rules. Readings common to a
// family:
//   - lengths: the general reader takes `(n)` and `()`, the expression
//     reader `(n)` only (`()` is "Expected number");
//   - `Absent`: the reader has no rule for the name and keeps its default
//     (the general reader a named type with its arguments as text, the
//     expression reader the one-word type of `data_type_for_word`);
//   - `Kept`: a named type under the upper-cased spelling.
// The unsigned names (UINT8 ... UHUGEINT) and the 128-bit names come before
// the table in both readers; the dialect readers (Vertica, HANA, Oracle) come
// before it too and keep their own names.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace tarnwick {

enum class TypeRule : std::uint8_t {
  Absent,
  Kept,
  // INT, INTEGER, TINYINT, SMALLINT, BIGINT with a length.
  Integer,
  // (p[, s]); REAL keeps its spelling.
  Float,
  // BINARY_FLOAT without parameters.
  FloatBare,
  // [PRECISION] (p[, s]).
  Double,
  // BINARY_DOUBLE without parameters.
  DoubleBare,
  // DECIMAL, NUMERIC (and NUMBER in the expression reader): (p[, s]).
  Decimal,
  Boolean,
  // SIGNED / UNSIGNED with an optional INTEGER or INT word after it.
  Signed,
  // CHAR, CHARACTER (and BPCHAR in the expression reader).
  Character,
  NationalCharacter,
  VarChar,
  NationalVarChar,
  String,
  Text,
  Long,
  Binary,
  VarBinary,
  Bytea,
  Bit,
  VarBit,
  Blob,
  Json,
  JsonB,
  Uuid,
  Date,
  Time,
  TimeTz,
  Timestamp,
  TimestampTz,
  TimestampLtz,
  TimestampNtz,
  Interval,
  Enum,
  Set,
  Union,
  Nullable,
  Vector,
  Object,
  Any,
  // GEOMETRY and GEOGRAPHY with their parameters.
  Spatial,
  // POINT, LINESTRING, ...: a geometry of that subtype with an optional SRID.
  SpatialSubtype,
  Array,
  Map,
  Struct,
  // ROW and RECORD.
  Row,
};

struct TypeNameRow {
  std::string_view name;  // upper-cased
  TypeRule general;
  TypeRule expression;
};

namespace type_names_detail {

using R = TypeRule;

// Sorted by name (checked below) for the binary search of `find_type_name`.
inline constexpr TypeNameRow kTypeNames[] = {
    {"AGGREGATEFUNCTION", R::Kept, R::Absent},
    {"ANY", R::Any, R::Absent},
    {"ARRAY", R::Array, R::Array},
    {"BIGINT", R::Integer, R::Integer},
    {"BIGSERIAL", R::Kept, R::Absent},
    {"BINARY", R::Binary, R::Binary},
    {"BINARY_DOUBLE", R::DoubleBare, R::DoubleBare},
    // A bare FLOAT for the general reader; the expression reader reads FLOAT's
    // parameters after it.
    {"BINARY_FLOAT", R::FloatBare, R::Float},
    {"BIT", R::Bit, R::Absent},
    {"BLOB", R::Blob, R::Absent},
    {"BOOL", R::Boolean, R::Absent},
    {"BOOLEAN", R::Boolean, R::Absent},
    // Only the expression reader knows BPCHAR; the general reader keeps it as
    // written.
    {"BPCHAR", R::Absent, R::Character},
    {"BYTEA", R::Bytea, R::Absent},
    {"BYTEINT", R::Kept, R::Absent},
    {"CHAR", R::Character, R::Character},
    {"CHARACTER", R::Character, R::Character},
    {"CLOB", R::Kept, R::Absent},
    {"CURSOR", R::Kept, R::Absent},
    {"DATE", R::Date, R::Absent},
    {"DATETIME", R::Kept, R::Absent},
    {"DATETIME2", R::Kept, R::Absent},
    {"DATETIMEOFFSET", R::Kept, R::Absent},
    {"DECIMAL", R::Decimal, R::Decimal},
    {"DOUBLE", R::Double, R::Double},
    {"ENUM", R::Enum, R::Absent},
    {"FIXED", R::Kept, R::Absent},
    {"FIXEDSTRING", R::Kept, R::Absent},
    {"FLOAT", R::Float, R::Float},
    {"FLOAT32", R::Kept, R::Absent},
    {"FLOAT4", R::Kept, R::Absent},
    {"FLOAT64", R::Kept, R::Absent},
    {"FLOAT8", R::Kept, R::Absent},
    {"GEOGRAPHY", R::Spatial, R::Absent},
    {"GEOMETRY", R::Spatial, R::Absent},
    {"GEOMETRYCOLLECTION", R::SpatialSubtype, R::Absent},
    {"HIERARCHYID", R::Kept, R::Absent},
    {"HLLSKETCH", R::Kept, R::Absent},
    {"IMAGE", R::Kept, R::Absent},
    {"INT", R::Integer, R::Integer},
    {"INT2", R::Kept, R::Absent},
    {"INT256", R::Kept, R::Absent},
    {"INT4", R::Kept, R::Absent},
    {"INT8", R::Kept, R::Absent},
    {"INTEGER", R::Integer, R::Integer},
    {"INTERVAL", R::Interval, R::Interval},
    {"IPADDRESS", R::Kept, R::Absent},
    {"IPV4", R::Kept, R::Absent},
    {"IPV6", R::Kept, R::Absent},
    {"JSON", R::Json, R::Absent},
    {"JSONB", R::JsonB, R::Absent},
    {"LINESTRING", R::SpatialSubtype, R::Absent},
    {"LONG", R::Long, R::Absent},
    {"LONGBLOB", R::Kept, R::Absent},
    {"LONGTEXT", R::Kept, R::Absent},
    {"LOWCARDINALITY", R::Kept, R::Absent},
    {"MAP", R::Map, R::Map},
    {"MEDIUMBLOB", R::Kept, R::Absent},
    {"MEDIUMINT", R::Kept, R::Absent},
    {"MEDIUMTEXT", R::Kept, R::Absent},
    {"MONEY", R::Kept, R::Absent},
    {"MULTILINESTRING", R::SpatialSubtype, R::Absent},
    {"MULTIPOINT", R::SpatialSubtype, R::Absent},
    {"MULTIPOLYGON", R::SpatialSubtype, R::Absent},
    {"NCHAR", R::NationalCharacter, R::NationalCharacter},
    {"NCLOB", R::Kept, R::Absent},
    {"NESTED", R::Kept, R::Absent},
    {"NTEXT", R::Text, R::Absent},
    {"NULLABLE", R::Nullable, R::Nullable},
    // A named type for the general reader, a DECIMAL for the expression
    // reader.
    {"NUMBER", R::Kept, R::Decimal},
    {"NUMERIC", R::Decimal, R::Decimal},
    {"NVARCHAR", R::NationalVarChar, R::NationalVarChar},
    {"NVARCHAR2", R::Kept, R::Absent},
    {"OBJECT", R::Object, R::Absent},
    {"POINT", R::SpatialSubtype, R::Absent},
    {"POLYGON", R::SpatialSubtype, R::Absent},
    {"RAW", R::Kept, R::Absent},
    {"REAL", R::Float, R::Float},
    {"RECORD", R::Row, R::Row},
    {"RING", R::Kept, R::Absent},
    {"ROW", R::Row, R::Row},
    {"ROWVERSION", R::Kept, R::Absent},
    {"SERIAL", R::Kept, R::Absent},
    {"SET", R::Set, R::Absent},
    {"SIGNED", R::Signed, R::Signed},
    {"SIMPLEAGGREGATEFUNCTION", R::Kept, R::Absent},
    {"SMALLDATETIME", R::Kept, R::Absent},
    {"SMALLINT", R::Integer, R::Integer},
    {"SMALLMONEY", R::Kept, R::Absent},
    {"SMALLSERIAL", R::Kept, R::Absent},
    {"SQL_VARIANT", R::Kept, R::Absent},
    {"STRING", R::String, R::Absent},
    {"STRUCT", R::Struct, R::Struct},
    {"SUPER", R::Kept, R::Absent},
    {"SYSNAME", R::Kept, R::Absent},
    {"TABLE", R::Kept, R::Absent},
    {"TEXT", R::Text, R::Absent},
    {"TIME", R::Time, R::Time},
    {"TIMESTAMP", R::Timestamp, R::Timestamp},
    {"TIMESTAMPLTZ", R::TimestampLtz, R::TimestampLtz},
    {"TIMESTAMPNTZ", R::TimestampNtz, R::TimestampNtz},
    {"TIMESTAMPTZ", R::TimestampTz, R::TimestampTz},
    {"TIMESTAMP_LTZ", R::TimestampLtz, R::TimestampLtz},
    {"TIMESTAMP_NTZ", R::TimestampNtz, R::TimestampNtz},
    {"TIMESTAMP_TZ", R::TimestampTz, R::TimestampTz},
    {"TIMETZ", R::TimeTz, R::TimeTz},
    {"TINYBLOB", R::Kept, R::Absent},
    {"TINYINT", R::Integer, R::Integer},
    {"TINYTEXT", R::Kept, R::Absent},
    {"UINT256", R::Kept, R::Absent},
    {"UNION", R::Union, R::Absent},
    {"UNIQUEIDENTIFIER", R::Kept, R::Absent},
    {"UNSIGNED", R::Signed, R::Signed},
    {"UUID", R::Uuid, R::Absent},
    {"VARBINARY", R::VarBinary, R::VarBinary},
    {"VARBIT", R::VarBit, R::Absent},
    {"VARCHAR", R::VarChar, R::VarChar},
    {"VARCHAR2", R::Kept, R::Absent},
    {"VARIANT", R::Kept, R::Absent},
    {"VECTOR", R::Vector, R::Vector},
    {"XML", R::Kept, R::Absent},
    {"YEAR", R::Kept, R::Absent},
};

constexpr bool sorted_and_unique() {
  for (std::size_t i = 1; i < std::size(kTypeNames); ++i) {
    if (!(kTypeNames[i - 1].name < kTypeNames[i].name)) return false;
  }
  return true;
}
static_assert(sorted_and_unique(), "type names must be sorted and unique");

}  // namespace type_names_detail

// The row of an upper-cased name; none for names outside the table.
inline const TypeNameRow* find_type_name(std::string_view upper) {
  using type_names_detail::kTypeNames;
  const auto* end = std::end(kTypeNames);
  const auto* it =
      std::lower_bound(std::begin(kTypeNames), end, upper,
                       [](const TypeNameRow& row, std::string_view name) { return row.name < name; });
  if (it == end || it->name != upper) return nullptr;
  return &*it;
}

}  // namespace tarnwick
