// The coarse value-type classes over which schema validation states its
// type rules, and the lenient reading of a data type written as text (a
// schema column's type, a custom type's name) into one of them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarnwick {

enum class ValueTypeClass : std::uint8_t {
  Unknown = 0,
  Boolean = 1,
  Integer = 2,
  Numeric = 3,
  String = 4,
  Binary = 5,
  Date = 6,
  Time = 7,
  Timestamp = 8,
  Interval = 9,
  Json = 10,
  Uuid = 11,
  Array = 12,
  Map = 13,
  Struct = 14,
};

// The class of a type text, read leniently: quotes around it and runs of
// blanks inside do not matter, letters are compared in lower case,
// wrappers (Nullable(...), LowCardinality(...)) give their inner type's
// class, container spellings (Array(...), INT[], MAP<...>, STRUCT<...>)
// their container's, and a base name is read before its parameters
// ("decimal(10,2)" is numeric). Anything not recognised is Unknown.
ValueTypeClass classify_type_text(std::string_view text);

}  // namespace tarnwick
