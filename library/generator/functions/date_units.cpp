// EXTRACT, DATE_TRUNC, LAST_DAY and DATEDIFF: the calls whose date part is
// a typed unit rather than an argument.
#include <iterator>
#include <string>
#include <variant>

#include "expressions/nodes/datetime_functions.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/literals.h"
#include "generator/expressions/tsql_dates.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/typed_functions.h"
#include "text.h"

namespace tarnwick {

namespace {

using Field = ast::DateTimeField;

// The keyword of each date part in the order of its variants; empty for
// the two parts that carry text (a week with its first day, a custom part).
constexpr std::string_view kUnitWords[] = {
    "YEAR", "MONTH", "DAY", "HOUR",    "MINUTE", "SECOND",   "MILLISECOND",   "MICROSECOND",     "DOW",
    "DOY",  "WEEK",  "",    "QUARTER", "EPOCH",  "TIMEZONE", "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "DATE",
    "TIME", "",
};
static_assert(std::size(kUnitWords) == std::variant_size_v<decltype(Field::value)>);

std::string_view fixed_unit_word(const TypedFunctionFeatures& f, const Field& field) {
  if (std::holds_alternative<Field::DayOfWeek>(field.value)) {
    switch (f.date_part_day_names) {
      case DatePartDayNames::Long:
      case DatePartDayNames::SundayOne:
        return "DAYOFWEEK";
      case DatePartDayNames::TsqlWeekday:
        return "WEEKDAY";
      case DatePartDayNames::Short:
      case DatePartDayNames::DayCalls:
        break;
    }
    return "DOW";
  }
  if (std::holds_alternative<Field::DayOfYear>(field.value)) {
    const bool long_name = f.date_part_day_names == DatePartDayNames::Long ||
                           f.date_part_day_names == DatePartDayNames::SundayOne;
    return long_name ? "DAYOFYEAR" : "DOY";
  }
  return kUnitWords[field.value.index()];
}

// A text the source gave for a part: written as it stands when it is one
// bare word, else as a string literal so that it cannot become SQL code.
void write_unit_text(Generator& g, std::string_view text) {
  if (is_plain_word(text)) {
    write(g, text);
  } else {
    write_escaped_string(g, text);
  }
}

// The Hive family writes the unit inside EXTRACT in lower case.
void write_lowercase_unit(Generator& g, const Field& field) {
  if (const auto* w = std::get_if<Field::WeekWithModifier>(&field.value)) {
    write(g, "week(");
    write_unit_text(g, w->_0);
    write_char(g, ')');
    return;
  }
  if (const auto* c = std::get_if<Field::Custom>(&field.value)) {
    write_unit_text(g, c->_0);
    return;
  }
  write(g, ascii_lower(fixed_unit_word(g.f().typed, field)));
}

// The T-SQL DATEPART part of a date part.
TsqlDatePart tsql_date_part(const Field& field) {
  using Form = TsqlDatePart::Form;
  if (std::holds_alternative<Field::Epoch>(field.value)) return {Form::EpochSeconds, {}};
  if (const auto* c = std::get_if<Field::Custom>(&field.value)) return plan_tsql_date_part(c->_0);
  if (const auto* w = std::get_if<Field::WeekWithModifier>(&field.value)) {
    return {Form::Unmatched, "WEEK(" + w->_0 + ")"};
  }
  if (std::holds_alternative<Field::DayOfWeek>(field.value)) return {Form::SundayZeroWeekday, {}};
  if (std::holds_alternative<Field::DayOfYear>(field.value)) return {Form::Named, "DAYOFYEAR"};
  if (std::holds_alternative<Field::TimezoneMinute>(field.value)) return {Form::Named, "TZOFFSET"};
  if (std::holds_alternative<Field::Timezone>(field.value) ||
      std::holds_alternative<Field::TimezoneHour>(field.value) ||
      std::holds_alternative<Field::Date>(field.value) || std::holds_alternative<Field::Time>(field.value)) {
    return {Form::Unmatched, std::string(fixed_unit_word(TypedFunctionFeatures{}, field))};
  }
  return {Form::Named, std::string(fixed_unit_word(TypedFunctionFeatures{}, field))};
}

// The T-SQL DATETRUNC part of a date part.
TsqlDatePart tsql_date_trunc_part(const Field& field) {
  using Form = TsqlDatePart::Form;
  if (const auto* c = std::get_if<Field::Custom>(&field.value)) return plan_tsql_date_trunc(c->_0);
  if (const auto* w = std::get_if<Field::WeekWithModifier>(&field.value)) {
    const std::string day = ascii_upper(w->_0);
    if (day == "ISO" || day == "MONDAY" || day == "ISO_WEEK") return {Form::Named, "ISO_WEEK"};
    if (day == "SUNDAY") return {Form::Named, "WEEK"};
    return {Form::Unmatched, "WEEK(" + w->_0 + ")"};
  }
  if (std::holds_alternative<Field::DayOfYear>(field.value)) return {Form::Named, "DAYOFYEAR"};
  if (std::holds_alternative<Field::DayOfWeek>(field.value)) return {Form::Unmatched, "WEEKDAY"};
  const std::string word(fixed_unit_word(TypedFunctionFeatures{}, field));
  if (std::holds_alternative<Field::Epoch>(field.value) ||
      std::holds_alternative<Field::Timezone>(field.value) ||
      std::holds_alternative<Field::TimezoneHour>(field.value) ||
      std::holds_alternative<Field::TimezoneMinute>(field.value) ||
      std::holds_alternative<Field::Date>(field.value) || std::holds_alternative<Field::Time>(field.value)) {
    return {Form::Unmatched, word};
  }
  return {Form::Named, word};
}

// The unit as DATE_TRUNC's string argument: the text write_date_part_unit
// would write, as one literal.
std::string unit_string(const TypedFunctionFeatures& f, const Field& field) {
  if (const auto* w = std::get_if<Field::WeekWithModifier>(&field.value)) return "WEEK(" + w->_0 + ")";
  if (const auto* c = std::get_if<Field::Custom>(&field.value)) return c->_0;
  return std::string(fixed_unit_word(f, field));
}

}  // namespace

void write_date_part_unit(Generator& g, const Field& field) {
  if (const auto* w = std::get_if<Field::WeekWithModifier>(&field.value)) {
    write_keyword(g, "WEEK");
    write_char(g, '(');
    write_unit_text(g, w->_0);
    write_char(g, ')');
    return;
  }
  if (const auto* c = std::get_if<Field::Custom>(&field.value)) {
    write_unit_text(g, c->_0);
    return;
  }
  write_keyword(g, fixed_unit_word(g.f().typed, field));
}

Status write_day_count(Generator& g, const DayCount& count, const Expression& value) {
  const bool bare = count.modulo == 0 && count.offset == 0;
  const bool shifted = count.modulo != 0 && count.shift != 0;
  // A target without a remainder operator takes MOD(a, n).
  const bool mod_call = count.modulo != 0 && g.f().mod_as_call;
  if (!bare) write_char(g, '(');
  if (mod_call) write(g, "MOD(");
  if (shifted && !mod_call) write_char(g, '(');
  TW_CHECK(generate_unary_function(g, count.call, value));
  if (shifted) {
    write(g, " + ");
    write(g, std::to_string(count.shift));
    if (!mod_call) write_char(g, ')');
  }
  if (mod_call) {
    write(g, ", ");
    write(g, std::to_string(count.modulo));
    write_char(g, ')');
  } else if (count.modulo != 0) {
    write_space(g);
    write(g, g.f().mod_operator);
    write_space(g);
    write(g, std::to_string(count.modulo));
  }
  if (count.offset != 0) {
    write(g, count.offset > 0 ? " + " : " - ");
    write(g, std::to_string(count.offset > 0 ? count.offset : -count.offset));
  }
  if (!bare) write_char(g, ')');
  return {};
}

Status write_sunday_one_weekday(Generator& g, const Expression& value) {
  if (g.f().typed.date_part_day_names != DatePartDayNames::SundayOne)
    return generate_unary_function(g, g.f().day_of_week_name, value);
  write_keyword(g, "EXTRACT");
  write_char(g, '(');
  write_keyword(g, "DAYOFWEEK");
  write_space(g);
  write_keyword(g, "FROM");
  write_space(g);
  TW_CHECK(generate_guarded(g, value));
  write_char(g, ')');
  return {};
}

namespace {

// The ISO day of the week, Monday = 1 to Sunday = 7, kept as the text of
// its name.
bool is_iso_day_of_week(const Field& field) {
  const auto* c = std::get_if<Field::Custom>(&field.value);
  return c && word_equal(c->_0, "ISODOW");
}

// The target's own count of a day of the week `field` names, if it has one.
const DayCount* own_day_count(const TypedFunctionFeatures& f, const Field& field) {
  if (f.day_of_week_counts == nullptr) return nullptr;
  const DayCount* count = nullptr;
  if (std::holds_alternative<Field::DayOfWeek>(field.value)) count = &f.day_of_week_counts->sunday_zero;
  if (is_iso_day_of_week(field)) count = &f.day_of_week_counts->iso;
  return count && !count->call.empty() ? count : nullptr;
}

// Whether EXTRACT of `field` is written with the day calls, where the
// target's EXTRACT lacks the part.
bool written_as_day_call(const TypedFunctionFeatures& f, const Field& field) {
  const bool day_of_week = std::holds_alternative<Field::DayOfWeek>(field.value) || is_iso_day_of_week(field);
  switch (f.date_part_day_names) {
    case DatePartDayNames::DayCalls:
      return day_of_week || std::holds_alternative<Field::DayOfYear>(field.value);
    case DatePartDayNames::SundayOne:
      return day_of_week;
    case DatePartDayNames::Short:
    case DatePartDayNames::Long:
    case DatePartDayNames::TsqlWeekday:
      break;
  }
  return false;
}

// EXTRACT of a day part where EXTRACT lacks it or counts it otherwise: the
// day calls. DAYOFWEEK counts from Sunday = 1, DOW from Sunday = 0 and
// ISODOW from Monday = 1 to Sunday = 7.
Status write_extract_day_call(Generator& g, const Rec<Kind::Extract>& node) {
  if (std::holds_alternative<Field::DayOfYear>(node.field.value))
    return generate_unary_function(g, g.f().day_of_year_name, node.this_);
  if (is_iso_day_of_week(node.field)) {
    const bool call = g.f().mod_as_call || g.f().typed.date_part_day_names == DatePartDayNames::SundayOne;
    write(g, call ? "(MOD(" : "((");
    TW_CHECK(write_sunday_one_weekday(g, node.this_));
    if (call) {
      write(g, " + 5, 7) + 1)");
      return {};
    }
    write(g, " + 5) ");
    write(g, g.f().mod_operator);
    write(g, " 7 + 1)");
    return {};
  }
  write_char(g, '(');
  TW_CHECK(write_sunday_one_weekday(g, node.this_));
  write(g, " - 1)");
  return {};
}

}  // namespace

Status generate_extract(Generator& g, const Rec<Kind::Extract>& node) {
  if (g.f().typed.day_of_week_reported &&
      (std::holds_alternative<Field::DayOfWeek>(node.field.value) || is_iso_day_of_week(node.field)))
    TW_CHECK(report_unsupported_inline(g, kDayOfWeekNote));
  if (g.f().date_parts_as_datepart_functions)
    return write_tsql_date_part(g, tsql_date_part(node.field), node.this_);
  if (const DayCount* count = own_day_count(g.f().typed, node.field))
    return write_day_count(g, *count, node.this_);
  if (written_as_day_call(g.f().typed, node.field)) return write_extract_day_call(g, node);
  write_keyword(g, "EXTRACT");
  write_char(g, '(');
  if (g.f().typed.extract_lowercase_units) {
    write_lowercase_unit(g, node.field);
  } else {
    write_date_part_unit(g, node.field);
  }
  write_space(g);
  write_keyword(g, "FROM");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.this_));
  write_char(g, ')');
  return {};
}

Status generate_date_trunc(Generator& g, const ast::DateTruncFunc& node) {
  if (g.f().date_parts_as_datepart_functions)
    return write_tsql_date_trunc(g, tsql_date_trunc_part(node.unit), node.this_);
  if (g.f().date_trunc_as_datetrunc) {
    write(g, "dateTrunc");
  } else {
    TW_CHECK(check_typed_call(g, "DATE_TRUNC"));
    write_keyword(g, "DATE_TRUNC");
  }
  write_char(g, '(');
  write_escaped_string(g, unit_string(g.f().typed, node.unit));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, node.this_));
  write_char(g, ')');
  return {};
}

Status generate_last_day(Generator& g, const Rec<Kind::LastDay>& node) {
  TW_CHECK(check_typed_call(g, "LAST_DAY"));
  write_keyword(g, "LAST_DAY");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  if (node.unit) {
    write(g, ", ");
    if (g.f().typed.last_day_week_without_day &&
        std::holds_alternative<Field::WeekWithModifier>(node.unit->value)) {
      write_keyword(g, "WEEK");
    } else {
      write_date_part_unit(g, *node.unit);
    }
  }
  write_char(g, ')');
  return {};
}

Status generate_date_diff(Generator& g, const Rec<Kind::DateDiff>& node) {
  TW_CHECK(check_typed_call(g, "DATEDIFF"));
  write_keyword(g, "DATEDIFF");
  write_char(g, '(');
  if (node.unit) {
    write_interval_unit(g, *node.unit, false);
    write(g, ", ");
  }
  // Every engine's unit-first DATEDIFF(unit, start, end) counts from its
  // first operand to its second; the two-operand form takes the end first.
  const bool start_first = node.unit.has_value() || g.f().typed.date_diff_start_first;
  TW_CHECK(generate_guarded(g, start_first ? node.expression : node.this_));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, start_first ? node.this_ : node.expression));
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
