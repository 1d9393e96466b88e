/*
 * Maps a date part's name to its EXTRACT field by binary search over a constant table of names.
 * The match is exact and case-sensitive, so `year` finds nothing where `YEAR` does.
 */
#include "tree/date_time_field.h"
#include "expressions/nodes/datetime_functions.h"

#include <algorithm>
#include <array>

namespace tarnwick {

namespace {

using F = ast::DateTimeField;

struct FieldName {
  std::string_view part;
  F field;
};

// Sorted by part name.
const std::array<FieldName, 18>& field_names() {
  // The binary search relies on this byte order: a row added out of place can make itself or its
  // neighbours unfindable.
  static const std::array<FieldName, 18> names = {{
      {"DATE", F(F::Date{})},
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
      {"TIME", F(F::Time{})},
      {"TIMEZONE", F(F::Timezone{})},
      {"TIMEZONE_HOUR", F(F::TimezoneHour{})},
      {"TIMEZONE_MINUTE", F(F::TimezoneMinute{})},
      {"WEEK", F(F::Week{})},
      {"YEAR", F(F::Year{})},
  }};
  return names;
}

}  // namespace

std::optional<ast::DateTimeField> date_time_field_of_part(std::string_view part) {
  const auto& names = field_names();
  const auto it = std::lower_bound(names.begin(), names.end(), part,
                                   [](const FieldName& row, std::string_view p) { return row.part < p; });
  // `lower_bound` gives the first name not below `part`, which need not be equal: `DAYS` lands on
  // `EPOCH` and is turned down here.
  if (it == names.end() || it->part != part) return std::nullopt;
  return it->field;
}

}  // namespace tarnwick
