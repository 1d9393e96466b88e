#include "transforms/shared/date_part_field.h"

#include <array>
#include <string>
#include <string_view>

#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "transforms/shared/name_lookup.h"

namespace tarnwick {

namespace {

using F = ast::DateTimeField;

enum class Field : unsigned char {
  Year,
  Month,
  Day,
  Hour,
  Minute,
  Second,
  Millisecond,
  Microsecond,
  DayOfWeek,
  DayOfYear,
  Week,
  Quarter,
  Epoch,
  Timezone,
  TimezoneHour,
  TimezoneMinute,
};

struct PartRow {
  std::string_view key;
  Field field;
};

constexpr std::array kParts = std::to_array<PartRow>({
    {"D", Field::Day},
    {"DAY", Field::Day},
    {"DAYOFMONTH", Field::Day},
    {"DAYOFWEEK", Field::DayOfWeek},
    {"DAYOFWEEK_ISO", Field::DayOfWeek},
    {"DAYOFYEAR", Field::DayOfYear},
    {"DAYS", Field::Day},
    {"DD", Field::Day},
    {"DOW", Field::DayOfWeek},
    {"DOY", Field::DayOfYear},
    {"DW", Field::DayOfWeek},
    {"EPOCH", Field::Epoch},
    {"EPOCH_SECOND", Field::Epoch},
    {"EPOCH_SECONDS", Field::Epoch},
    {"H", Field::Hour},
    {"HH", Field::Hour},
    {"HOUR", Field::Hour},
    {"HOURS", Field::Hour},
    {"HR", Field::Hour},
    {"HRS", Field::Hour},
    {"MI", Field::Minute},
    {"MICROSECOND", Field::Microsecond},
    {"MICROSECONDS", Field::Microsecond},
    {"MILLISECOND", Field::Millisecond},
    {"MILLISECONDS", Field::Millisecond},
    {"MIN", Field::Minute},
    {"MINS", Field::Minute},
    {"MINUTE", Field::Minute},
    {"MINUTES", Field::Minute},
    {"MM", Field::Month},
    {"MON", Field::Month},
    {"MONS", Field::Month},
    {"MONTH", Field::Month},
    {"MONTHS", Field::Month},
    {"MS", Field::Millisecond},
    {"MSEC", Field::Millisecond},
    {"Q", Field::Quarter},
    {"QTR", Field::Quarter},
    {"QTRS", Field::Quarter},
    {"QUARTER", Field::Quarter},
    {"QUARTERS", Field::Quarter},
    {"RR", Field::Year},
    {"S", Field::Second},
    {"SEC", Field::Second},
    {"SECOND", Field::Second},
    {"SECONDS", Field::Second},
    {"SECS", Field::Second},
    {"TIMEZONE", Field::Timezone},
    {"TIMEZONE_HOUR", Field::TimezoneHour},
    {"TIMEZONE_MINUTE", Field::TimezoneMinute},
    {"TZH", Field::TimezoneHour},
    {"TZM", Field::TimezoneMinute},
    {"US", Field::Microsecond},
    {"USEC", Field::Microsecond},
    {"W", Field::Week},
    {"WEEK", Field::Week},
    {"WEEKOFYEAR", Field::Week},
    {"WK", Field::Week},
    {"WOY", Field::Week},
    {"Y", Field::Year},
    {"YEAR", Field::Year},
    {"YEARS", Field::Year},
    {"YRS", Field::Year},
    {"YY", Field::Year},
    {"YYY", Field::Year},
    {"YYYY", Field::Year},
});
static_assert(keys_ascending(kParts));

F field_value(Field f) {
  switch (f) {
    case Field::Year:
      return F(F::Year{});
    case Field::Month:
      return F(F::Month{});
    case Field::Day:
      return F(F::Day{});
    case Field::Hour:
      return F(F::Hour{});
    case Field::Minute:
      return F(F::Minute{});
    case Field::Second:
      return F(F::Second{});
    case Field::Millisecond:
      return F(F::Millisecond{});
    case Field::Microsecond:
      return F(F::Microsecond{});
    case Field::DayOfWeek:
      return F(F::DayOfWeek{});
    case Field::DayOfYear:
      return F(F::DayOfYear{});
    case Field::Week:
      return F(F::Week{});
    case Field::Quarter:
      return F(F::Quarter{});
    case Field::Epoch:
      return F(F::Epoch{});
    case Field::Timezone:
      return F(F::Timezone{});
    case Field::TimezoneHour:
      return F(F::TimezoneHour{});
    case Field::TimezoneMinute:
      return F(F::TimezoneMinute{});
  }
  return F(F::Day{});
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
  if (const PartRow* row = find_keyed_row(kParts, upper.view())) return field_value(row->field);
  F::Custom custom;
  custom._0 = std::string(upper.view());
  return F(std::move(custom));
}

}  // namespace tarnwick
