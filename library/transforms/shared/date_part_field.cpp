#include "transforms/shared/date_part_field.h"

#include <array>
#include <string>
#include <string_view>

#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "tokens/date_part_words.h"
#include "transforms/shared/name_lookup.h"

namespace tarnwick {

namespace {

using F = ast::DateTimeField;

struct FieldName {
  std::string_view name;
  F field;
};

// The EXTRACT fields by the part names of the date-part words.
const std::array<FieldName, 16>& field_names() {
  static const std::array<FieldName, 16> names = {{
      {"DAY", F(F::Day{})},
      {"DAYOFWEEK", F(F::DayOfWeek{})},
      {"DAYOFYEAR", F(F::DayOfYear{})},
      {"EPOCH", F(F::Epoch{})},
      {"HOUR", F(F::Hour{})},
      {"MICROSECOND", F(F::Microsecond{})},
      {"MILLISECOND", F(F::Millisecond{})},
      {"MINUTE", F(F::Minute{})},
      {"MONTH", F(F::Month{})},
      {"QUARTER", F(F::Quarter{})},
      {"SECOND", F(F::Second{})},
      {"TIMEZONE", F(F::Timezone{})},
      {"TIMEZONE_HOUR", F(F::TimezoneHour{})},
      {"TIMEZONE_MINUTE", F(F::TimezoneMinute{})},
      {"WEEK", F(F::Week{})},
      {"YEAR", F(F::Year{})},
  }};
  return names;
}

const std::string* part_text(const Expression& part) {
  if (const auto* id = part.get_if<Kind::Identifier>()) return &id->name;
  if (const auto* lit = part.get_if<Kind::Literal>()) {
    const auto* s = lit->get_if<ast::Literal::String>();
    return s ? &s->_0 : nullptr;
  }
  if (const auto* c = part.get_if<Kind::Column>()) return c->table ? nullptr : &c->name.name;
  if (const auto* v = part.get_if<Kind::Var>()) return &v->this_;
  return nullptr;
}

}  // namespace

std::optional<ast::DateTimeField> date_part_field(const Expression& part) {
  const std::string* text = part_text(part);
  if (!text) return std::nullopt;
  const UpperKey upper(*text);
  if (const auto part = date_part_of_word(upper.view(), DatePartReader::ExtractField)) {
    for (const FieldName& f : field_names()) {
      if (f.name == *part) return f.field;
    }
  }
  F::Custom custom;
  custom._0 = std::string(upper.view());
  return F(std::move(custom));
}

}  // namespace tarnwick
