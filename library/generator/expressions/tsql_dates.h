// T-SQL date handling: date parts for DATEPART / DATETRUNC, and parsing
// texts into dates with CONVERT and a numeric style.
//
// T-SQL names date parts with a fixed set of words; units of other
// dialects (abbreviations, plurals, any letter case) are planned into one
// of them, or into the expressions that stand in for epoch seconds and the
// ISO day of the week. Units with no T-SQL word are recorded as
// unsupported (not written as comments) and written as given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "generator/core/generator.h"

namespace tarnwick {

struct TsqlDatePart {
  enum class Form : std::uint8_t {
    Named,
    EpochSeconds,
    IsoWeekday,
    SundayZeroWeekday,
    SundayOneWeekday,
    Unmatched
  };
  Form form = Form::Unmatched;
  // The T-SQL word (Named) or the upper-cased unit (Unmatched).
  std::string text;

  bool operator==(const TsqlDatePart&) const = default;
};

TsqlDatePart plan_tsql_date_part(std::string_view unit);
// Only Named (in capitals) or Unmatched.
TsqlDatePart plan_tsql_date_trunc(std::string_view unit);

Status write_tsql_date_part(Generator& g, const TsqlDatePart& plan, const Expression& x);
Status write_tsql_date_trunc(Generator& g, const TsqlDatePart& plan, const Expression& x);
Status write_unsupported_date_trunc(Generator& g, std::string_view unit, const Expression& x);

// Parses `x` into `type_name` (DATE, DATETIME2) with CONVERT and the style
// of a %-notation format; without a style, a plain CAST and a note.
Status generate_tsql_convert(Generator& g, const Expression& x, const std::optional<std::string>& format,
                             std::string_view type_name);

// The constant text of a string literal, also under casts to character
// types (cut to the declared length); none for anything else.
std::optional<std::string> constant_string_value(const Expression& e);
// Whether the year of `text`, located through its %-notation `format`, lies
// outside 1..9999.
bool literal_year_outside_date_range(std::string_view text, std::string_view format);
// The year test itself: a negative year, year 0, or more than four
// significant digits is outside the range.
bool year_outside_date_range(std::string_view year, bool negative);

}  // namespace tarnwick
