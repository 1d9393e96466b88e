// The names of built-in types that some dialect has and that the readers
// keep as written (a named type: MEDIUMINT, SERIAL, VARIANT, MONEY, ...),
// and the set of them a target has. A named type that the writer keeps for
// a target whose set is known and holds no such name is a type the target
// cannot read: it is reported, not written in silence.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>

namespace tarnwick {

// Upper case, sorted (byte order): looked up by binary search.
inline constexpr std::string_view kBuiltinTypeWords[] = {
    "AGGREGATEFUNCTION",
    "BFILE",
    "BIGNUMERIC",
    "BIGSERIAL",
    "BINARY_DOUBLE",
    "BINARY_FLOAT",
    "BOX",
    "BPCHAR",
    "BYTEINT",
    "CIDR",
    "CIRCLE",
    "CITEXT",
    "CLOB",
    "DATE32",
    "DATERANGE",
    "DATETIME",
    "DATETIME2",
    "DATETIME64",
    "DATETIMEOFFSET",
    "DECFLOAT",
    "DECIMAL128",
    "DECIMAL256",
    "DECIMAL32",
    "DECIMAL64",
    "DYNAMIC",
    "ENUM16",
    "ENUM8",
    "FIXED",
    "FIXEDSTRING",
    "FLOAT32",
    "FLOAT4",
    "FLOAT64",
    "FLOAT8",
    "GEOMETRYCOLLECTION",
    "HIERARCHYID",
    "HLLSKETCH",
    "IMAGE",
    "INET",
    "INET4",
    "INET6",
    "INT1",
    "INT128",
    "INT16",
    "INT2",
    "INT256",
    "INT3",
    "INT32",
    "INT4",
    "INT4RANGE",
    "INT64",
    "INT8",
    "INT8RANGE",
    "IPADDRESS",
    "IPV4",
    "IPV6",
    "LINESTRING",
    "LONGBLOB",
    "LONGTEXT",
    "LOWCARDINALITY",
    "LSEG",
    "MACADDR",
    "MACADDR8",
    "MEDIUMBLOB",
    "MEDIUMINT",
    "MEDIUMTEXT",
    "MONEY",
    "MULTILINESTRING",
    "MULTIPOINT",
    "MULTIPOLYGON",
    "NCLOB",
    "NESTED",
    "NOTHING",
    "NTEXT",
    "NUMBER",
    "NUMRANGE",
    "NVARCHAR2",
    "OBJECT",
    "OID",
    "PG_LSN",
    "POINT",
    "POLYGON",
    "RAW",
    "REGCLASS",
    "ROWID",
    "ROWVERSION",
    "SERIAL",
    "SERIAL2",
    "SERIAL4",
    "SERIAL8",
    "SIMPLEAGGREGATEFUNCTION",
    "SMALLDATETIME",
    "SMALLMONEY",
    "SMALLSERIAL",
    "SQL_VARIANT",
    "STRING",
    "SUPER",
    "SYSNAME",
    "TIMESTAMPLTZ",
    "TIMESTAMPNTZ",
    "TIMESTAMP_LTZ",
    "TIMESTAMP_MS",
    "TIMESTAMP_NS",
    "TIMESTAMP_NTZ",
    "TIMESTAMP_S",
    "TIMESTAMP_TZ",
    "TINYBLOB",
    "TINYTEXT",
    "TSQUERY",
    "TSRANGE",
    "TSTZRANGE",
    "TSVECTOR",
    "TUPLE",
    "TXID_SNAPSHOT",
    "UINT128",
    "UINT16",
    "UINT256",
    "UINT32",
    "UINT64",
    "UINT8",
    "UNIQUEIDENTIFIER",
    "UROWID",
    "VARCHAR2",
    "VARIANT",
    "VARINT",
    "XML",
    "XMLTYPE",
    "YEAR",
};
inline constexpr std::size_t kBuiltinTypeWordCount = std::size(kBuiltinTypeWords);
static_assert(std::is_sorted(std::begin(kBuiltinTypeWords), std::end(kBuiltinTypeWords)));

// The place of an upper-cased name in the list; none when it is not there.
constexpr std::optional<std::size_t> builtin_type_word(std::string_view upper) {
  const auto* end = std::end(kBuiltinTypeWords);
  const auto* at = std::lower_bound(std::begin(kBuiltinTypeWords), end, upper);
  if (at == end || *at != upper) return std::nullopt;
  return static_cast<std::size_t>(at - std::begin(kBuiltinTypeWords));
}

// A set of the names above.
class BuiltinTypeWords {
 public:
  constexpr BuiltinTypeWords() = default;
  // Every name must be in the list: a name that is not fails the constant
  // evaluation of the row that names it.
  constexpr BuiltinTypeWords(std::initializer_list<std::string_view> words) {
    for (std::string_view w : words) {
      const std::optional<std::size_t> at = builtin_type_word(w);
      if (!at) throw "not a built-in type word";
      bits_[*at / 64] |= std::uint64_t{1} << (*at % 64);
    }
  }
  constexpr bool has(std::size_t at) const { return (bits_[at / 64] >> (at % 64)) & 1u; }

 private:
  std::array<std::uint64_t, (kBuiltinTypeWordCount + 63) / 64> bits_{};
};

}  // namespace tarnwick
