// The date-part words: the abbreviated, plural and other spellings of date
// parts and interval units with the part each names, spelled once for every
// reader. Readers differ on some words ("Y" is a year in an interval but the
// day of the year to DATE_PART; EPOCH_SECOND is its own part to Snowflake
// and the epoch to EXTRACT), so each row lists the readers that take it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

// Who reads a date-part word.
enum class DatePartReader : std::uint16_t {
  IntervalWord = 1 << 0,          // an interval's unit word (INTERVAL 2 YY)
  IntervalPlural = 1 << 1,        // the plural forms an interval text may use (DAYS, HRS, ISOWEEK)
  UnitArgument = 1 << 2,          // a date call's unit argument (DATEADD(yy, ...))
  DatePart = 1 << 3,              // the part word of DATE_PART / DATEPART
  SnowflakePart = 1 << 4,         // Snowflake's date and time part names
  ExtractField = 1 << 5,          // a part word read as an EXTRACT field
  SnowflakeInterval = 1 << 6,     // the unit of a Snowflake interval text ('5 days'; M is a minute)
  SnowflakeExtractName = 1 << 7,  // an EXTRACT part Snowflake writes by another name (DOW, ISODOW)
  BigQueryDateAdd = 1 << 8,       // the unit of a DATEADD read for BigQuery (nanoseconds it refuses)
  VerticaDateDiff = 1 << 9,       // the unit of Vertica's DATEDIFF and TIMESTAMPADD (Y, DY, DAYOFYEAR: days)
  TsqlDatePart = 1 << 10,         // a part of T-SQL's DATEPART and DATETRUNC (ISOWEEK: the ISO week)
  ExtractKeyword = 1 << 11,       // the field word of EXTRACT(field FROM x) as the parser reads it (DOW)
};

// The canonical part an upper-cased `word` names for `reader` (YY: YEAR),
// or none; the words are ASCII, matched exactly.
std::optional<std::string_view> date_part_of_word(std::string_view upper_word, DatePartReader reader);

// The number of an interval unit's part name (YEAR 0 ... NANOSECOND 10, as
// the node catalogue's `IntervalUnit` numbers them), or 255 for another name.
std::uint8_t interval_unit_number(std::string_view part);

}  // namespace tarnwick
