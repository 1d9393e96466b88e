/*
 * Maps a HANA type name and its parameters to a type the target dialect can hold without loss, or
 * to an unsupported-feature error. remap_named_type settles the parameterized forms first, then
 * the bare names, and whatever matches nothing ends in the error. Names are compared exactly, in
 * upper case. A successful result is a small tagged value that to_data_type later turns into a
 * syntax tree type.
 */
#include "generator/hana_types.h"

#include <initializer_list>
#include <string>

#include "expressions/nodes/data_type.h"

namespace tarnwick {

namespace {

bool is_one_of(DialectType d, std::initializer_list<DialectType> set) {
  for (DialectType x : set) {
    if (x == d) return true;
  }
  return false;
}

// The four targets with a lossless floating-point equivalent.
bool has_float_mapping(DialectType d) {
  return is_one_of(d,
                   {DialectType::PostgreSQL, DialectType::DuckDB, DialectType::Trino, DialectType::Presto});
}

// The target's double-precision type name.
std::string_view double_name(DialectType d) {
  return d == DialectType::PostgreSQL ? "DOUBLE PRECISION" : "DOUBLE";
}

Error no_lossless_mapping(const ast::HanaDataType& type, DialectType target) {
  std::string feature = "HANA ";
  feature += type.name;
  feature += " has no lossless type mapping for this target";
  return Error::unsupported(std::move(feature), std::string(dialect_name(target)));
}

}  // namespace

ast::DataType RemappedType::to_data_type() const {
  switch (form) {
    case Form::UInt8:
      return ast::DataType::UInt8{};
    case Form::Decimal: {
      ast::DataType::Decimal d;
      d.precision = precision;
      d.scale = scale;
      return d;
    }
    case Form::Name:
      break;
  }
  // Only the Name form arrives here, since the other two return inside the switch.
  ast::DataType::Custom c;
  c.name = std::string(name);
  return c;
}

Result<RemappedType> remap_named_type(const ast::HanaDataType& type, DialectType target) {
  const std::string& name = type.name;
  const auto& params = type.parameters;

  if (name == "FLOAT" && params.size() == 1) {
    const std::uint32_t p = params[0];
    // FLOAT(24) becomes REAL and FLOAT(25) the double type, as a 24-bit mantissa is all REAL
    // holds; FLOAT(0) and FLOAT(54) are errors.
    if (p >= 1 && p <= 53 && has_float_mapping(target)) {
      return RemappedType::named(p <= 24 ? std::string_view("REAL") : double_name(target));
    }
    return no_lossless_mapping(type, target);
  }
  if (name == "DECIMAL" && params.size() == 2) {
    const std::uint32_t p = params[0];
    const std::uint32_t s = params[1];
    if (p >= 1 && p <= 38 && s <= p) return RemappedType::decimal(p, s);
    return no_lossless_mapping(type, target);
  }
  // From here on the type has no parameters, so INT(4) or DECIMAL(10) cannot pass as a bare name.
  if (!params.empty()) return no_lossless_mapping(type, target);

  if (name == "INT") return RemappedType::named("INT");
  if (name == "BIGINT") return RemappedType::named("BIGINT");
  if (name == "SMALLINT") return RemappedType::named("SMALLINT");
  // HANA's TINYINT is unsigned, 0 to 255, so a signed 8-bit type would not hold 200.
  if (name == "TINYINT" && is_one_of(target, {DialectType::DuckDB, DialectType::ClickHouse})) {
    return RemappedType::uint8();
  }
  if (name == "FLOAT" && has_float_mapping(target)) return RemappedType::named(double_name(target));
  if (name == "TIME" && target == DialectType::Trino) return RemappedType::named("TIME(0)");
  // Trino's bare TIMESTAMP keeps three fractional digits, HANA's seven.
  if (name == "TIMESTAMP" && target == DialectType::Trino) return RemappedType::named("TIMESTAMP(7)");
  return no_lossless_mapping(type, target);
}

}  // namespace tarnwick
