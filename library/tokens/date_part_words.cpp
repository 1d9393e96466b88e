#include "tokens/date_part_words.h"

#include <algorithm>
#include <array>

namespace tarnwick {

namespace {

struct DatePartWord {
  std::string_view word;
  std::string_view part;
  std::uint8_t readers;  // DatePartReader bits
};

constexpr std::uint8_t bit(DatePartReader r) { return static_cast<std::uint8_t>(r); }

constexpr std::uint8_t kInterval = bit(DatePartReader::IntervalWord);
constexpr std::uint8_t kPlural = bit(DatePartReader::IntervalPlural);
constexpr std::uint8_t kUnit = bit(DatePartReader::UnitArgument);
constexpr std::uint8_t kPart = bit(DatePartReader::DatePart);
constexpr std::uint8_t kSnowflake = bit(DatePartReader::SnowflakePart);
constexpr std::uint8_t kExtract = bit(DatePartReader::ExtractField);

// Sorted by word, then part; a word has one row per part it may name.
constexpr auto kWords = std::to_array<DatePartWord>({
    {"C", "CENTURY", kPart | kSnowflake},
    {"CENT", "CENTURY", kPart | kSnowflake},
    {"CENTS", "CENTURY", kPart | kSnowflake},
    {"CENTURIES", "CENTURY", kPart | kSnowflake},
    {"D", "DAY", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"DAY", "DAY", kInterval | kExtract},
    {"DAY OF WEEK", "DAYOFWEEK", kSnowflake},
    {"DAY OF YEAR", "DAYOFYEAR", kSnowflake},
    {"DAYOFMONTH", "DAY", kUnit | kPart | kSnowflake | kExtract},
    {"DAYOFWEEK", "DAYOFWEEK", kExtract},
    {"DAYOFWEEK_ISO", "DAYOFWEEK", kExtract},
    {"DAYOFWEEK_ISO", "DAYOFWEEKISO", kSnowflake},
    {"DAYOFYEAR", "DAYOFYEAR", kExtract},
    {"DAYS", "DAY", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"DD", "DAY", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"DEC", "DECADE", kPart | kSnowflake},
    {"DECADES", "DECADE", kPart | kSnowflake},
    {"DECS", "DECADE", kPart | kSnowflake},
    {"DOW", "DAYOFWEEK", kPart | kSnowflake | kExtract},
    {"DOW_ISO", "DAYOFWEEKISO", kSnowflake},
    {"DOY", "DAYOFYEAR", kPart | kSnowflake | kExtract},
    {"DW", "DAYOFWEEK", kPart | kSnowflake | kExtract},
    {"DW_ISO", "DAYOFWEEKISO", kSnowflake},
    {"DY", "DAYOFYEAR", kPart | kSnowflake},
    {"EPOCH", "EPOCH", kExtract},
    {"EPOCH_MICROSECOND", "EPOCH_MICROSECOND", kSnowflake},
    {"EPOCH_MICROSECONDS", "EPOCH_MICROSECOND", kSnowflake},
    {"EPOCH_MILLISECOND", "EPOCH_MILLISECOND", kSnowflake},
    {"EPOCH_MILLISECONDS", "EPOCH_MILLISECOND", kSnowflake},
    {"EPOCH_NANOSECOND", "EPOCH_NANOSECOND", kSnowflake},
    {"EPOCH_NANOSECONDS", "EPOCH_NANOSECOND", kSnowflake},
    {"EPOCH_SECOND", "EPOCH", kExtract},
    {"EPOCH_SECOND", "EPOCH_SECOND", kSnowflake},
    {"EPOCH_SECONDS", "EPOCH", kExtract},
    {"EPOCH_SECONDS", "EPOCH_SECOND", kSnowflake},
    {"H", "HOUR", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"HH", "HOUR", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"HOUR", "HOUR", kInterval | kExtract},
    {"HOURS", "HOUR", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"HR", "HOUR", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"HRS", "HOUR", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"ISOWEEK", "WEEK", kPlural},
    {"ISOWK", "WEEKISO", kPart},
    {"ISOWW", "WEEKISO", kPart},
    {"ISO_WEEK", "WEEKISO", kPart},
    {"M", "MONTH", kUnit | kPart},
    {"MCS", "MICROSECOND", kInterval | kUnit | kPart},
    {"MI", "MINUTE", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"MICROSEC", "MICROSECOND", kInterval | kUnit | kPart | kSnowflake},
    {"MICROSECOND", "MICROSECOND", kInterval | kExtract},
    {"MICROSECONDS", "MICROSECOND", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"MICROSECS", "MICROSECOND", kPlural | kUnit | kPart | kSnowflake},
    {"MIL", "MILLENNIUM", kPart | kSnowflake},
    {"MILLENIA", "MILLENNIUM", kPart | kSnowflake},
    {"MILLISEC", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake},
    {"MILLISECON", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake},
    {"MILLISECOND", "MILLISECOND", kInterval | kExtract},
    {"MILLISECONDS", "MILLISECOND", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"MILLISECS", "MILLISECOND", kPlural | kUnit | kPart | kSnowflake},
    {"MILS", "MILLENNIUM", kPart | kSnowflake},
    {"MIN", "MINUTE", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"MINS", "MINUTE", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"MINUTE", "MINUTE", kInterval | kExtract},
    {"MINUTES", "MINUTE", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"MM", "MONTH", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"MON", "MONTH", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"MONS", "MONTH", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"MONTH", "MONTH", kInterval | kExtract},
    {"MONTHS", "MONTH", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"MS", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"MSEC", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"MSECOND", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake},
    {"MSECONDS", "MILLISECOND", kPlural | kUnit | kPart | kSnowflake},
    {"MSECS", "MILLISECOND", kPlural | kUnit | kPart | kSnowflake},
    {"N", "MINUTE", kInterval | kUnit | kPart},
    {"NANOSEC", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake},
    {"NANOSECOND", "NANOSECOND", kInterval},
    {"NANOSECONDS", "NANOSECOND", kPlural},
    {"NANOSECS", "NANOSECOND", kPlural | kUnit | kPart | kSnowflake},
    {"NS", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake},
    {"NSEC", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake},
    {"NSECOND", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake},
    {"NSECONDS", "NANOSECOND", kPlural | kUnit | kPart | kSnowflake},
    {"NSECS", "NANOSECOND", kPlural},
    {"Q", "QUARTER", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"QQ", "QUARTER", kInterval | kUnit | kPart},
    {"QTR", "QUARTER", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"QTRS", "QUARTER", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"QUARTER", "QUARTER", kInterval | kExtract},
    {"QUARTERS", "QUARTER", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"RR", "YEAR", kExtract},
    {"S", "SECOND", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"SEC", "SECOND", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"SECOND", "SECOND", kInterval | kExtract},
    {"SECONDS", "SECOND", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"SECS", "SECOND", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"SS", "SECOND", kInterval | kUnit | kPart},
    {"TIMEZONE", "TIMEZONE", kExtract},
    {"TIMEZONE_HOUR", "TIMEZONE_HOUR", kExtract},
    {"TIMEZONE_MINUTE", "TIMEZONE_MINUTE", kExtract},
    {"TZ", "TIMEZONE_MINUTE", kPart},
    {"TZH", "TIMEZONE_HOUR", kPart | kSnowflake | kExtract},
    {"TZM", "TIMEZONE_MINUTE", kPart | kSnowflake | kExtract},
    {"TZOFFSET", "TIMEZONE_MINUTE", kPart},
    {"US", "MICROSECOND", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"USEC", "MICROSECOND", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"USECOND", "MICROSECOND", kInterval | kUnit | kPart | kSnowflake},
    {"USECONDS", "MICROSECOND", kPlural | kUnit | kPart | kSnowflake},
    {"USECS", "MICROSECOND", kPlural | kUnit | kPart | kSnowflake},
    {"W", "WEEK", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"WEEK", "WEEK", kInterval | kExtract},
    {"WEEKDAY", "DAYOFWEEK", kPart | kSnowflake},
    {"WEEKDAY_ISO", "DAYOFWEEKISO", kSnowflake},
    {"WEEKOFYEAR", "WEEK", kUnit | kPart | kSnowflake | kExtract},
    {"WEEKOFYEARISO", "WEEKISO", kPart | kSnowflake},
    {"WEEKOFYEAR_ISO", "WEEKISO", kPart | kSnowflake},
    {"WEEKS", "WEEK", kPlural | kUnit},
    {"WEEK_ISO", "WEEKISO", kPart | kSnowflake},
    {"WK", "WEEK", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"WKS", "WEEK", kPlural},
    {"WOY", "WEEK", kUnit | kPart | kSnowflake | kExtract},
    {"WW", "WEEK", kInterval | kUnit | kPart},
    {"WY", "WEEK", kUnit | kPart | kSnowflake},
    {"Y", "DAYOFYEAR", kPart},
    {"Y", "YEAR", kInterval | kUnit | kSnowflake | kExtract},
    {"YEAR", "YEAR", kInterval | kExtract},
    {"YEARS", "YEAR", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"YR", "YEAR", kInterval | kUnit | kPart | kSnowflake},
    {"YRS", "YEAR", kPlural | kUnit | kPart | kSnowflake | kExtract},
    {"YY", "YEAR", kInterval | kUnit | kPart | kSnowflake | kExtract},
    {"YYY", "YEAR", kUnit | kPart | kSnowflake | kExtract},
    {"YYYY", "YEAR", kInterval | kUnit | kPart | kSnowflake | kExtract},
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

}  // namespace tarnwick
