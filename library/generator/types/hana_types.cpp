/*
 * Decides from a HANA type's name and number of parameters whether the target has an exact
 * counterpart, and turns the answer into a tree type on request. `remap_named_type` tries the
 * forms with parameters first and the bare names after them, asking the target's generator
 * features what it supports; whatever finds no match ends in the same refusal. The result is just
 * a tag with a text view or two numbers, so `to_data_type` is the step that builds an owned type.
 */
#include "generator/types/hana_types.h"

#include <string>

#include "expressions/nodes/data_type.h"
#include "generator/core/features.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

Error no_lossless_mapping(const ast::HanaDataType& type, DialectType target) {
  std::string feature = "HANA ";
  feature += type.name;
  feature += " has no lossless type mapping for this target";
  return refuse(std::move(feature), std::string(dialect_name(target)));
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
  ast::DataType::Custom c;
  c.name = std::string(name);
  return c;
}

Result<RemappedType> remap_named_type(const ast::HanaDataType& type, DialectType target) {
  const std::string& name = type.name;
  const auto& params = type.parameters;
  const GeneratorFeatures& f = generator_features(target);
  const bool float_mapping = !f.lossless_double_name.empty();

  if (name == "FLOAT" && params.size() == 1) {
    const std::uint32_t p = params[0];
    // FLOAT(24) becomes REAL and FLOAT(25) the target's double name; FLOAT(0) and FLOAT(54) are
    // refused.
    if (p >= 1 && p <= 53 && float_mapping) {
      return RemappedType::named(p <= 24 ? std::string_view("REAL") : f.lossless_double_name);
    }
    return no_lossless_mapping(type, target);
  }
  if (name == "DECIMAL" && params.size() == 2) {
    const std::uint32_t p = params[0];
    const std::uint32_t s = params[1];
    // Scale may equal precision: DECIMAL(5, 5) passes, while DECIMAL(5, 6) and DECIMAL(39, 0) are
    // refused.
    if (p >= 1 && p <= 38 && s <= p) return RemappedType::decimal(p, s);
    return no_lossless_mapping(type, target);
  }
  // Stops INT(4) or a DECIMAL with one parameter, so the tests below can go by name alone.
  if (!params.empty()) return no_lossless_mapping(type, target);

  if (name == "INT") return RemappedType::named("INT");
  if (name == "BIGINT") return RemappedType::named("BIGINT");
  if (name == "SMALLINT") return RemappedType::named("SMALLINT");
  if (name == "TINYINT" && f.unsigned_tinyint_as_uint8) {
    return RemappedType::uint8();
  }
  if (name == "FLOAT" && float_mapping) return RemappedType::named(f.lossless_double_name);
  if (name == "TIME" && f.time_zero_and_timestamp_seven_precisions) return RemappedType::named("TIME(0)");
  if (name == "TIMESTAMP" && f.time_zero_and_timestamp_seven_precisions)
    return RemappedType::named("TIMESTAMP(7)");
  return no_lossless_mapping(type, target);
}

}  // namespace tarnwick
