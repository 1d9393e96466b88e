#include "tokens/date_part_words.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tarnwick {

namespace {

struct DatePartWord {
  std::string_view word;
  std::string_view part;
  std::uint16_t readers;  // DatePartReader bits
};

constexpr std::uint16_t bit(DatePartReader r) { return static_cast<std::uint16_t>(r); }

constexpr std::uint16_t kInterval = bit(DatePartReader::IntervalWord);
constexpr std::uint16_t kPlural = bit(DatePartReader::IntervalPlural);
constexpr std::uint16_t kUnit = bit(DatePartReader::UnitArgument);
constexpr std::uint16_t kPart = bit(DatePartReader::DatePart);
constexpr std::uint16_t kSnowflake = bit(DatePartReader::SnowflakePart);
constexpr std::uint16_t kExtract = bit(DatePartReader::ExtractField);
constexpr std::uint16_t kSnowflakeInterval = bit(DatePartReader::SnowflakeInterval);
constexpr std::uint16_t kSnowflakeExtract = bit(DatePartReader::SnowflakeExtractName);
constexpr std::uint16_t kBigQuery = bit(DatePartReader::BigQueryDateAdd);
constexpr std::uint16_t kVertica = bit(DatePartReader::VerticaDateDiff);

// Sorted by word, then part; a word has one row per part it may name.
constexpr auto kWords = std::to_array<DatePartWord>({
    {"C", "CENTURY", kPart | kSnowflake},
    {"CENT", "CENTURY", kPart | kSnowflake},
    {"CENTS", "CENTURY", kPart | kSnowflake},
    {"CENTURIES", "CENTURY", kPart | kSnowflake},
    {"D", "DAY", kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kVertica},
    {"DAY", "DAY", kInterval | kExtract | kSnowflakeInterval | kVertica},
    {"DAY OF WEEK", "DAYOFWEEK", kSnowflake},
    {"DAY OF YEAR", "DAYOFYEAR", kSnowflake},
    {"DAYOFMONTH", "DAY", kUnit | kPart | kSnowflake | kExtract | kSnowflakeExtract},
    {"DAYOFWEEK", "DAYOFWEEK", kExtract},
    {"DAYOFWEEK_ISO", "DAYOFWEEK", kExtract},
    {"DAYOFWEEK_ISO", "DAYOFWEEKISO", kSnowflake},
    {"DAYOFYEAR", "DAY", kVertica},
    {"DAYOFYEAR", "DAYOFYEAR", kExtract},
    {"DAYS", "DAY", kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kVertica},
    {"DD", "DAY", kInterval | kUnit | kPart | kSnowflake | kExtract | kVertica},
    {"DEC", "DECADE", kPart | kSnowflake},
    {"DECADES", "DECADE", kPart | kSnowflake},
    {"DECS", "DECADE", kPart | kSnowflake},
    {"DOW", "DAYOFWEEK", kPart | kSnowflake | kExtract | kSnowflakeExtract},
    {"DOW_ISO", "DAYOFWEEKISO", kSnowflake},
    {"DOY", "DAYOFYEAR", kPart | kSnowflake | kExtract | kSnowflakeExtract},
    {"DW", "DAYOFWEEK", kPart | kSnowflake | kExtract},
    {"DW_ISO", "DAYOFWEEKISO", kSnowflake},
    {"DY", "DAY", kVertica},
    {"DY", "DAYOFYEAR", kPart | kSnowflake},
    {"EPOCH", "EPOCH", kExtract},
    {"EPOCH_MICROSECOND", "EPOCH_MICROSECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_MICROSECONDS", "EPOCH_MICROSECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_MILLISECOND", "EPOCH_MILLISECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_MILLISECONDS", "EPOCH_MILLISECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_NANOSECOND", "EPOCH_NANOSECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_NANOSECONDS", "EPOCH_NANOSECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_SECOND", "EPOCH", kExtract},
    {"EPOCH_SECOND", "EPOCH_SECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_SECONDS", "EPOCH", kExtract},
    {"EPOCH_SECONDS", "EPOCH_SECOND", kSnowflake | kSnowflakeExtract},
    {"H", "HOUR", kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval},
    {"HH", "HOUR", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica},
    {"HOUR", "HOUR", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"HOURS", "HOUR",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"HR", "HOUR", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"HRS", "HOUR", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"ISODOW", "DAYOFWEEKISO", kSnowflakeExtract},
    {"ISOWEEK", "WEEK", kPlural},
    {"ISOWK", "WEEKISO", kPart},
    {"ISOWW", "WEEKISO", kPart},
    {"ISO_WEEK", "WEEKISO", kPart},
    {"M", "MINUTE", kSnowflakeInterval},
    {"M", "MONTH", kUnit | kPart | kBigQuery | kVertica},
    {"MCS", "MICROSECOND", kInterval | kUnit | kPart | kBigQuery | kVertica},
    {"MI", "MINUTE", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica},
    {"MICROSEC", "MICROSECOND", kInterval | kUnit | kPart | kSnowflake},
    {"MICROSECOND", "MICROSECOND", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"MICROSECONDS", "MICROSECOND",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"MICROSECS", "MICROSECOND", kPlural | kUnit | kPart | kSnowflake},
    {"MIL", "MILLENNIUM", kPart | kSnowflake},
    {"MILLENIA", "MILLENNIUM", kPart | kSnowflake},
    {"MILLISEC", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake},
    {"MILLISECON", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake},
    {"MILLISECOND", "MILLISECOND", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"MILLISECONDS", "MILLISECOND",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"MILLISECS", "MILLISECOND", kPlural | kUnit | kPart | kSnowflake},
    {"MILS", "MILLENNIUM", kPart | kSnowflake},
    {"MIN", "MINUTE", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"MINS", "MINUTE", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"MINUTE", "MINUTE", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"MINUTES", "MINUTE",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"MM", "MONTH", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica},
    {"MON", "MONTH", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"MONS", "MONTH", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"MONTH", "MONTH", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"MONTHS", "MONTH",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"MS", "MILLISECOND",
     kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"MSEC", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"MSECOND", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake},
    {"MSECONDS", "MILLISECOND", kPlural | kUnit | kPart | kSnowflake},
    {"MSECS", "MILLISECOND", kPlural | kUnit | kPart | kSnowflake},
    {"N", "MINUTE", kInterval | kUnit | kPart | kBigQuery | kVertica},
    {"NANOSEC", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake | kBigQuery},
    {"NANOSECOND", "NANOSECOND", kInterval | kSnowflakeInterval | kBigQuery},
    {"NANOSECONDS", "NANOSECOND", kPlural | kSnowflakeInterval | kBigQuery},
    {"NANOSECS", "NANOSECOND", kPlural | kUnit | kPart | kSnowflake | kBigQuery},
    {"NS", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake | kSnowflakeInterval | kBigQuery},
    {"NSEC", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake | kBigQuery},
    {"NSECOND", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake},
    {"NSECONDS", "NANOSECOND", kPlural | kUnit | kPart | kSnowflake},
    {"NSECS", "NANOSECOND", kPlural},
    {"Q", "QUARTER",
     kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"QQ", "QUARTER", kInterval | kUnit | kPart | kBigQuery | kVertica},
    {"QTR", "QUARTER", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"QTRS", "QUARTER", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"QUARTER", "QUARTER", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"QUARTERS", "QUARTER",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"RR", "YEAR", kExtract},
    {"S", "SECOND",
     kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"SEC", "SECOND", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"SECOND", "SECOND", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"SECONDS", "SECOND",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"SECS", "SECOND", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"SS", "SECOND", kInterval | kUnit | kPart | kBigQuery | kVertica},
    {"TIMEZONE", "TIMEZONE", kExtract},
    {"TIMEZONE_HOUR", "TIMEZONE_HOUR", kExtract},
    {"TIMEZONE_MINUTE", "TIMEZONE_MINUTE", kExtract},
    {"TZ", "TIMEZONE_MINUTE", kPart},
    {"TZH", "TIMEZONE_HOUR", kPart | kSnowflake | kExtract},
    {"TZM", "TIMEZONE_MINUTE", kPart | kSnowflake | kExtract},
    {"TZOFFSET", "TIMEZONE_MINUTE", kPart},
    {"US", "MICROSECOND",
     kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"USEC", "MICROSECOND", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"USECOND", "MICROSECOND", kInterval | kUnit | kPart | kSnowflake},
    {"USECONDS", "MICROSECOND", kPlural | kUnit | kPart | kSnowflake},
    {"USECS", "MICROSECOND", kPlural | kUnit | kPart | kSnowflake},
    {"W", "WEEK", kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval},
    {"WEEK", "WEEK", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"WEEKDAY", "DAYOFWEEK", kPart | kSnowflake},
    {"WEEKDAY_ISO", "DAYOFWEEKISO", kSnowflake},
    {"WEEKOFYEAR", "WEEK", kUnit | kPart | kSnowflake | kExtract},
    {"WEEKOFYEARISO", "WEEKISO", kPart | kSnowflake},
    {"WEEKOFYEAR_ISO", "WEEKISO", kPart | kSnowflake},
    {"WEEKS", "WEEK", kPlural | kUnit | kSnowflakeInterval | kBigQuery | kVertica},
    {"WEEK_ISO", "WEEKISO", kPart | kSnowflake},
    {"WK", "WEEK", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica},
    {"WKS", "WEEK", kPlural},
    {"WOY", "WEEK", kUnit | kPart | kSnowflake | kExtract},
    {"WW", "WEEK", kInterval | kUnit | kPart | kBigQuery | kVertica},
    {"WY", "WEEK", kUnit | kPart | kSnowflake},
    {"Y", "DAY", kVertica},
    {"Y", "DAYOFYEAR", kPart},
    {"Y", "YEAR", kInterval | kUnit | kSnowflake | kExtract | kSnowflakeInterval},
    {"YEAR", "YEAR", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"YEARS", "YEAR",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica},
    {"YR", "YEAR", kInterval | kUnit | kPart | kSnowflake},
    {"YRS", "YEAR", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"YY", "YEAR", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica},
    {"YYY", "YEAR", kUnit | kPart | kSnowflake | kExtract},
    {"YYYY", "YEAR", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica},
});

constexpr bool words_sorted() {
  for (std::size_t i = 1; i < kWords.size(); ++i) {
    const DatePartWord& a = kWords[i - 1];
    const DatePartWord& b = kWords[i];
    if (!(a.word < b.word || (a.word == b.word && a.part < b.part))) return false;
  }
  return true;
}
static_assert(words_sorted());

// No reader finds two parts for one word.
constexpr bool one_part_per_reader() {
  for (std::size_t i = 1; i < kWords.size(); ++i) {
    if (kWords[i - 1].word == kWords[i].word && (kWords[i - 1].readers & kWords[i].readers) != 0)
      return false;
  }
  return true;
}
static_assert(one_part_per_reader());

}  // namespace

std::optional<std::string_view> date_part_of_word(std::string_view upper_word, DatePartReader reader) {
  auto it = std::lower_bound(kWords.begin(), kWords.end(), upper_word,
                             [](const DatePartWord& row, std::string_view w) { return row.word < w; });
  for (; it != kWords.end() && it->word == upper_word; ++it) {
    if ((it->readers & bit(reader)) != 0) return it->part;
  }
  return std::nullopt;
}

std::uint8_t interval_unit_number(std::string_view part) {
  constexpr std::string_view kUnits[] = {"YEAR",        "QUARTER",     "MONTH",     "WEEK",
                                         "DAY",         "HOUR",        "MINUTE",    "SECOND",
                                         "MILLISECOND", "MICROSECOND", "NANOSECOND"};
  for (std::size_t i = 0; i < std::size(kUnits); ++i) {
    if (kUnits[i] == part) return static_cast<std::uint8_t>(i);
  }
  return 255;
}

}  // namespace tarnwick
