/*
 * Turns one data type into the form used for Snowflake, working on the value passed in and keeping
 * no state between calls. Built-in types are tested first; a type known only by its name is then
 * looked up, in upper case, in a sorted table whose rows point to a small enum that is expanded
 * into a real type. A name without a row gets a last try as NUMBER with arguments, which is split
 * by hand into precision and scale. Whatever matches none of these steps is returned unchanged.
 */
#include "transforms/snowflake/data_types.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "transforms/snowflake/upper_key.h"

namespace tarnwick::snowflake {

namespace {

using T = ast::DataType;

enum class Named : std::uint8_t {
  VarChar,
  Object,
  Number,
  ByteInt,
  Double,
  TimestampTz,
  TimestampNtz,
  TimestampLtz
};

struct NamedRow {
  std::string_view key;
  Named to;
};

// Keys are compared with an upper-cased name, so they must be written in capitals. A new row goes
// in at its sorted place and raises the array size; the assertion below stops the build if the
// order is broken.
constexpr std::array<NamedRow, 17> kNamed = {{
    {"BIGDECIMAL", Named::Double},
    {"BYTEINT", Named::ByteInt},
    {"CHAR VARYING", Named::VarChar},
    {"CHARACTER VARYING", Named::VarChar},
    {"NATIONAL CHAR", Named::VarChar},
    {"NATIONAL CHARACTER VARYING", Named::VarChar},
    {"NCHAR", Named::VarChar},
    {"NCHAR VARYING", Named::VarChar},
    {"NESTED", Named::Object},
    {"NUMBER", Named::Number},
    {"NVARCHAR", Named::VarChar},
    {"SQL_DOUBLE", Named::Double},
    {"SQL_VARCHAR", Named::VarChar},
    {"STRING", Named::VarChar},
    {"TIMESTAMP_LTZ", Named::TimestampLtz},
    {"TIMESTAMP_NTZ", Named::TimestampNtz},
    {"TIMESTAMP_TZ", Named::TimestampTz},
}};
static_assert(keys_sorted(kNamed), "type names are sorted");

T custom(std::string name) { return T(T::Custom{std::move(name)}); }

T decimal(std::optional<std::uint32_t> precision, std::optional<std::uint32_t> scale) {
  T::Decimal d;
  d.precision = precision;
  d.scale = scale;
  return T(std::move(d));
}

// Types are built without arguments except for NUMBER, whose bare name becomes DECIMAL(38, 0). The
// return after the switch only serves a value outside the enumerators.
T named(Named n) {
  switch (n) {
    case Named::VarChar:
      return T(T::VarChar{});
    case Named::Object:
      return custom("OBJECT");
    case Named::Number:
      return decimal(38, 0);
    case Named::ByteInt:
      return T(T::Int{});
    case Named::Double:
      return T(T::Double{});
    case Named::TimestampTz:
      return custom("TIMESTAMPTZ");
    case Named::TimestampNtz:
      return custom("TIMESTAMPNTZ");
    case Named::TimestampLtz:
      return custom("TIMESTAMPLTZ");
  }
  return T(T::VarChar{});
}

// The whole piece must be a number that fits 32 bits: "38" gives 38, while "", "10x", "-1" and
// "4294967296" give nothing. Blanks are not skipped either, so callers trim first.
std::optional<std::uint32_t> read_u32(std::string_view piece) {
  std::uint32_t v = 0;
  const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
  if (ec != std::errc() || end != piece.data() + piece.size() || piece.empty()) return std::nullopt;
  return v;
}

std::string_view trim_blanks(std::string_view piece) {
  while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
  while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
  return piece;
}

// NUMBER(p,s) written as one name: the pieces between the parentheses (the
// reader joins them with ", "), each read without its blanks.
std::optional<T> number_with_arguments(std::string_view name) {
  constexpr std::string_view kPrefix = "NUMBER(";
  // The name must be longer than the prefix, which guarantees a last character to cut off and
  // keeps the length below from wrapping around.
  if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  // For "NUMBER(10, 2)" the length is 13 - 7 - 1 = 5, which leaves "10, 2"; precision is then read
  // as 10 and scale as 2.
  const std::string_view inner = name.substr(kPrefix.size(), name.size() - kPrefix.size() - 1);
  const std::size_t comma = inner.find(',');
  // Without a comma, the position is npos and substr takes the whole inner text, so NUMBER(10)
  // yields precision 10 and no scale.
  const std::string_view first = trim_blanks(inner.substr(0, comma));
  std::optional<std::uint32_t> scale;
  if (comma != std::string_view::npos) {
    const std::string_view rest = inner.substr(comma + 1);
    scale = read_u32(trim_blanks(rest.substr(0, rest.find(','))));
  }
  // A piece that is not a number leaves its field unset; it does not reject the type.
  return decimal(read_u32(first), scale);
}

}  // namespace

ast::DataType snowflake_map_data_type(ast::DataType type) {
  if (type.is<T::Float>()) return T(T::Double{});
  // A DECIMAL without a precision is left to the writer, which writes the
  // source's own default or, for a source whose DECIMAL is unbounded, a
  // type that keeps a fraction (Snowflake's bare DECIMAL is NUMBER(38, 0)).
  if (type.is<T::Decimal>()) return type;
  if (type.is<T::Text>()) return T(T::VarChar{});
  if (type.is<T::Struct>()) return custom("OBJECT");
  if (auto* c = type.get_if<T::Custom>()) {
    const UpperKey key(c->name);
    // The whole name has to match a row, so NUMBER is found here while NUMBER(10, 2) goes on to
    // the next step.
    if (const NamedRow* row = find_row(kNamed, key.view())) return named(row->to);
    if (auto number = number_with_arguments(c->name)) return std::move(*number);
  }
  return type;
}

}  // namespace tarnwick::snowflake
