// Mapping of HANA-specific data types to the types of other dialects.
//
// A type read with the HANA dialect that has no family of its own is kept in
// the tree as a `Hana` data type: its name and its numeric parameters.
// `remap_named_type` is the one place that decides whether such a type has a
// lossless equivalent in a target dialect, and which.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialect_type.h"
#include "error.h"

namespace tarnwick {

namespace ast {
struct DataType;
struct HanaDataType;
}  // namespace ast

// The target's equivalent of a HANA type: a type name written as it stands
// ("REAL", "DOUBLE PRECISION", "TIME(0)" ...), the unsigned 8-bit integer
// type, or a decimal type with a precision and a scale.
struct RemappedType {
  enum class Form : std::uint8_t { Name, UInt8, Decimal };

  Form form = Form::Name;
  std::string_view name;        // Form::Name; static text
  std::uint32_t precision = 0;  // Form::Decimal
  std::uint32_t scale = 0;      // Form::Decimal

  static RemappedType named(std::string_view n) { return RemappedType{Form::Name, n, 0, 0}; }
  static RemappedType uint8() { return RemappedType{Form::UInt8, {}, 0, 0}; }
  static RemappedType decimal(std::uint32_t p, std::uint32_t s) {
    return RemappedType{Form::Decimal, {}, p, s};
  }

  // The replacement as a data type: `UInt8`, `Decimal(p, s)`, or a `Custom`
  // type carrying the name.
  ast::DataType to_data_type() const;

  bool operator==(const RemappedType&) const = default;
};

// Maps a HANA type to the equivalent type of `target`, or fails with an
// `Unsupported` error ("HANA <name> has no lossless type mapping for this
// target", dialect = the target's lower-case name) when the target has no
// lossless equivalent. Names are compared exactly (upper case). Writes
// nothing and keeps no state.
Result<RemappedType> remap_named_type(const ast::HanaDataType& type, DialectType target);

}  // namespace tarnwick
