/*
 * Maps the words that SQL text uses for date and time parts to one canonical part name, where the
 * answer depends on who is asking. A single sorted table holds the words, and each row carries a
 * bit mask of the readers that accept it, so the same word can name different parts for different
 * readers. Compile-time checks guard the order and the masks that the lookup relies on. A part
 * found by the lookup can then be passed on to get its number as an interval unit, which works on
 * canonical names and not on the words themselves.
 */
#include "tokens/date_part_words.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tarnwick {

namespace {

// One meaning of one word. A word that means different things to different readers gets several
// rows, which must stand together and share no reader bit.
struct DatePartWord {
  std::string_view word;
  // The canonical name handed to callers. It views a string literal, so a returned part stays
  // valid for the whole run of the program.
  std::string_view part;
  // Sixteen bits wide, so a reader whose value lies above bit 15 would be cut off by the cast in
  // `bit` and match no row.
  std::uint16_t readers;  // DatePartReader bits
};

// The enumerator's value is itself the mask, not a shift count, so readers can be told apart only
// while each has a bit of its own.
constexpr std::uint16_t bit(DatePartReader r) { return static_cast<std::uint16_t>(r); }

// Singular words and abbreviations, such as DAY, HR and MON. No row has this bit together with
// kPlural, so a lookup for IntervalWord does not find DAYS.
constexpr std::uint16_t kInterval = bit(DatePartReader::IntervalWord);
// Plural forms such as DAYS and HRS, and also ISOWEEK, which is plain WEEK to this reader but
// WEEKISO to TsqlDatePart.
constexpr std::uint16_t kPlural = bit(DatePartReader::IntervalPlural);
// No row whose word equals its part has this bit: D and DAYS are found, but DAY itself gives
// nothing, and a caller has to allow for that.
constexpr std::uint16_t kUnit = bit(DatePartReader::UnitArgument);
// Like kUnit, this bit is missing from rows whose word equals its part. The two still differ: Y is
// DAYOFYEAR here and YEAR for UnitArgument.
constexpr std::uint16_t kPart = bit(DatePartReader::DatePart);
// The only bit on "DAY OF WEEK" and "DAY OF YEAR", whose words contain spaces; a caller must pass
// them with exactly one space between the words to find them.
constexpr std::uint16_t kSnowflake = bit(DatePartReader::SnowflakePart);
// EPOCH_SECOND and EPOCH_SECONDS give EPOCH here, while the two readers SnowflakePart and
// SnowflakeExtractName get EPOCH_SECOND. RR is a year for this reader alone.
constexpr std::uint16_t kExtract = bit(DatePartReader::ExtractField);
// M is MINUTE only with this bit; the readers on its other row get MONTH.
constexpr std::uint16_t kSnowflakeInterval = bit(DatePartReader::SnowflakeInterval);
// A short set: DAYOFMONTH, DOW, DOY, ISODOW and the EPOCH words with a unit. Plain names such as
// YEAR are not found through it.
constexpr std::uint16_t kSnowflakeExtract = bit(DatePartReader::SnowflakeExtractName);
// No row for the part DAY has this bit, so D, DAY, DAYS and DD give this reader nothing, while
// HOUR, WEEK and MONTH are found.
constexpr std::uint16_t kBigQuery = bit(DatePartReader::BigQueryDateAdd);
// DAYOFYEAR, DY and Y all count as DAY here and as other parts elsewhere, which is why these words
// have more than one row.
constexpr std::uint16_t kVertica = bit(DatePartReader::VerticaDateDiff);
// Keeps ISO weeks and weekdays apart from the plain ones: ISOWEEK is WEEKISO and DAYOFWEEK_ISO is
// DAYOFWEEKISO, where ExtractField reads the latter as DAYOFWEEK.
constexpr std::uint16_t kTsql = bit(DatePartReader::TsqlDatePart);
// Full names that are their own part, plus DOW and DOY. DATE and TIME are in the table for this
// reader alone.
constexpr std::uint16_t kKeyword = bit(DatePartReader::ExtractKeyword);

// Sorted by word, then part; a word has one row per part it may name.
constexpr auto kWords = std::to_array<DatePartWord>({
    {"C", "CENTURY", kPart | kSnowflake},
    {"CENT", "CENTURY", kPart | kSnowflake},
    {"CENTS", "CENTURY", kPart | kSnowflake},
    {"CENTURIES", "CENTURY", kPart | kSnowflake},
    {"D", "DAY", kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kVertica | kTsql},
    {"DATE", "DATE", kKeyword},
    {"DAY", "DAY", kInterval | kExtract | kSnowflakeInterval | kVertica | kKeyword},
    {"DAY OF WEEK", "DAYOFWEEK", kSnowflake},
    {"DAY OF YEAR", "DAYOFYEAR", kSnowflake},
    {"DAYOFMONTH", "DAY", kUnit | kPart | kSnowflake | kExtract | kSnowflakeExtract | kTsql},
    {"DAYOFWEEK", "DAYOFWEEK", kExtract | kTsql | kKeyword},
    {"DAYOFWEEKISO", "DAYOFWEEKISO", kTsql},
    {"DAYOFWEEK_ISO", "DAYOFWEEK", kExtract},
    {"DAYOFWEEK_ISO", "DAYOFWEEKISO", kSnowflake | kTsql},
    {"DAYOFYEAR", "DAY", kVertica},
    {"DAYOFYEAR", "DAYOFYEAR", kExtract | kKeyword},
    {"DAYS", "DAY", kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kVertica | kTsql},
    {"DD", "DAY", kInterval | kUnit | kPart | kSnowflake | kExtract | kVertica | kTsql},
    {"DEC", "DECADE", kPart | kSnowflake},
    {"DECADES", "DECADE", kPart | kSnowflake},
    {"DECS", "DECADE", kPart | kSnowflake},
    {"DOW", "DAYOFWEEK", kPart | kSnowflake | kExtract | kSnowflakeExtract | kTsql | kKeyword},
    {"DOW_ISO", "DAYOFWEEKISO", kSnowflake | kTsql},
    {"DOY", "DAYOFYEAR", kPart | kSnowflake | kExtract | kSnowflakeExtract | kTsql | kKeyword},
    {"DW", "DAYOFWEEK", kPart | kSnowflake | kExtract | kTsql},
    {"DW_ISO", "DAYOFWEEKISO", kSnowflake | kTsql},
    {"DY", "DAY", kVertica},
    {"DY", "DAYOFYEAR", kPart | kSnowflake | kTsql},
    {"EPOCH", "EPOCH", kExtract | kTsql | kKeyword},
    {"EPOCH_MICROSECOND", "EPOCH_MICROSECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_MICROSECONDS", "EPOCH_MICROSECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_MILLISECOND", "EPOCH_MILLISECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_MILLISECONDS", "EPOCH_MILLISECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_NANOSECOND", "EPOCH_NANOSECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_NANOSECONDS", "EPOCH_NANOSECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_SECOND", "EPOCH", kExtract | kTsql},
    {"EPOCH_SECOND", "EPOCH_SECOND", kSnowflake | kSnowflakeExtract},
    {"EPOCH_SECONDS", "EPOCH", kExtract | kTsql},
    {"EPOCH_SECONDS", "EPOCH_SECOND", kSnowflake | kSnowflakeExtract},
    {"H", "HOUR", kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kTsql},
    {"HH", "HOUR", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica | kTsql},
    {"HOUR", "HOUR", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kKeyword},
    {"HOURS", "HOUR",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"HR", "HOUR", kInterval | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"HRS", "HOUR", kPlural | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"ISODOW", "DAYOFWEEKISO", kSnowflakeExtract | kTsql},
    {"ISOWEEK", "WEEK", kPlural},
    {"ISOWEEK", "WEEKISO", kTsql},
    {"ISOWK", "WEEKISO", kPart | kTsql},
    {"ISOWW", "WEEKISO", kPart | kTsql},
    {"ISO_DAYOFWEEK", "DAYOFWEEKISO", kTsql},
    {"ISO_DOW", "DAYOFWEEKISO", kTsql},
    {"ISO_WEEK", "WEEKISO", kPart},
    {"ISO_WEEKDAY", "DAYOFWEEKISO", kTsql},
    {"M", "MINUTE", kSnowflakeInterval},
    {"M", "MONTH", kUnit | kPart | kBigQuery | kVertica | kTsql},
    {"MCS", "MICROSECOND", kInterval | kUnit | kPart | kBigQuery | kVertica | kTsql},
    {"MI", "MINUTE", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica | kTsql},
    {"MICROSEC", "MICROSECOND", kInterval | kUnit | kPart | kSnowflake | kTsql},
    {"MICROSECOND", "MICROSECOND",
     kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kKeyword},
    {"MICROSECONDS", "MICROSECOND",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"MICROSECS", "MICROSECOND", kPlural | kUnit | kPart | kSnowflake | kTsql},
    {"MIL", "MILLENNIUM", kPart | kSnowflake},
    {"MILLENIA", "MILLENNIUM", kPart | kSnowflake},
    {"MILLISEC", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake | kTsql},
    {"MILLISECON", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake | kTsql},
    {"MILLISECOND", "MILLISECOND",
     kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kKeyword},
    {"MILLISECONDS", "MILLISECOND",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"MILLISECS", "MILLISECOND", kPlural | kUnit | kPart | kSnowflake | kTsql},
    {"MILS", "MILLENNIUM", kPart | kSnowflake},
    {"MIN", "MINUTE", kInterval | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"MINS", "MINUTE", kPlural | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"MINUTE", "MINUTE", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kKeyword},
    {"MINUTES", "MINUTE",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"MM", "MONTH", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica | kTsql},
    {"MON", "MONTH", kInterval | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"MONS", "MONTH", kPlural | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"MONTH", "MONTH", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kKeyword},
    {"MONTHS", "MONTH",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"MS", "MILLISECOND",
     kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"MSEC", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"MSECOND", "MILLISECOND", kInterval | kUnit | kPart | kSnowflake | kTsql},
    {"MSECONDS", "MILLISECOND", kPlural | kUnit | kPart | kSnowflake | kTsql},
    {"MSECS", "MILLISECOND", kPlural | kUnit | kPart | kSnowflake | kTsql},
    {"N", "MINUTE", kInterval | kUnit | kPart | kBigQuery | kVertica | kTsql},
    {"NANOSEC", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake | kBigQuery | kTsql},
    {"NANOSECOND", "NANOSECOND", kInterval | kSnowflakeInterval | kBigQuery},
    {"NANOSECONDS", "NANOSECOND", kPlural | kSnowflakeInterval | kBigQuery},
    {"NANOSECS", "NANOSECOND", kPlural | kUnit | kPart | kSnowflake | kBigQuery | kTsql},
    {"NS", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake | kSnowflakeInterval | kBigQuery | kTsql},
    {"NSEC", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake | kBigQuery | kTsql},
    {"NSECOND", "NANOSECOND", kInterval | kUnit | kPart | kSnowflake | kTsql},
    {"NSECONDS", "NANOSECOND", kPlural | kUnit | kPart | kSnowflake | kTsql},
    {"NSECS", "NANOSECOND", kPlural},
    {"Q", "QUARTER",
     kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"QQ", "QUARTER", kInterval | kUnit | kPart | kBigQuery | kVertica | kTsql},
    {"QTR", "QUARTER", kInterval | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"QTRS", "QUARTER", kPlural | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"QUARTER", "QUARTER", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kKeyword},
    {"QUARTERS", "QUARTER",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"RR", "YEAR", kExtract},
    {"S", "SECOND",
     kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"SEC", "SECOND", kInterval | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"SECOND", "SECOND", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kKeyword},
    {"SECONDS", "SECOND",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"SECS", "SECOND", kPlural | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"SS", "SECOND", kInterval | kUnit | kPart | kBigQuery | kVertica | kTsql},
    {"TIME", "TIME", kKeyword},
    {"TIMEZONE", "TIMEZONE", kExtract | kKeyword},
    {"TIMEZONE_HOUR", "TIMEZONE_HOUR", kExtract | kKeyword},
    {"TIMEZONE_MINUTE", "TIMEZONE_MINUTE", kExtract | kTsql | kKeyword},
    {"TZ", "TIMEZONE_MINUTE", kPart | kTsql},
    {"TZH", "TIMEZONE_HOUR", kPart | kSnowflake | kExtract},
    {"TZM", "TIMEZONE_MINUTE", kPart | kSnowflake | kExtract | kTsql},
    {"TZOFFSET", "TIMEZONE_MINUTE", kPart},
    {"US", "MICROSECOND",
     kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"USEC", "MICROSECOND", kInterval | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"USECOND", "MICROSECOND", kInterval | kUnit | kPart | kSnowflake | kTsql},
    {"USECONDS", "MICROSECOND", kPlural | kUnit | kPart | kSnowflake | kTsql},
    {"USECS", "MICROSECOND", kPlural | kUnit | kPart | kSnowflake | kTsql},
    {"W", "WEEK", kInterval | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kTsql},
    {"WEEK", "WEEK", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kKeyword},
    {"WEEKDAY", "DAYOFWEEK", kPart | kSnowflake},
    {"WEEKDAY_ISO", "DAYOFWEEKISO", kSnowflake | kTsql},
    {"WEEKISO", "WEEKISO", kTsql},
    {"WEEKOFYEAR", "WEEK", kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"WEEKOFYEARISO", "WEEKISO", kPart | kSnowflake | kTsql},
    {"WEEKOFYEAR_ISO", "WEEKISO", kPart | kSnowflake | kTsql},
    {"WEEKS", "WEEK", kPlural | kUnit | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"WEEK_ISO", "WEEKISO", kPart | kSnowflake | kTsql},
    {"WK", "WEEK", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica | kTsql},
    {"WKS", "WEEK", kPlural},
    {"WOY", "WEEK", kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"WW", "WEEK", kInterval | kUnit | kPart | kBigQuery | kVertica | kTsql},
    {"WY", "WEEK", kUnit | kPart | kSnowflake | kTsql},
    {"Y", "DAY", kVertica},
    {"Y", "DAYOFYEAR", kPart | kTsql},
    {"Y", "YEAR", kInterval | kUnit | kSnowflake | kExtract | kSnowflakeInterval},
    {"YEAR", "YEAR", kInterval | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kKeyword},
    {"YEARS", "YEAR",
     kPlural | kUnit | kPart | kSnowflake | kExtract | kSnowflakeInterval | kBigQuery | kVertica | kTsql},
    {"YR", "YEAR", kInterval | kUnit | kPart | kSnowflake | kTsql},
    {"YRS", "YEAR", kPlural | kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"YY", "YEAR", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica | kTsql},
    {"YYY", "YEAR", kUnit | kPart | kSnowflake | kExtract | kTsql},
    {"YYYY", "YEAR", kInterval | kUnit | kPart | kSnowflake | kExtract | kBigQuery | kVertica | kTsql},
});

// Comparing neighbours is enough, since the order is transitive. It is byte order: a space sorts
// before the letters and an underscore after the capitals, so DAYOFWEEKISO comes before
// DAYOFWEEK_ISO.
constexpr bool words_sorted() {
  for (std::size_t i = 1; i < kWords.size(); ++i) {
    const DatePartWord& a = kWords[i - 1];
    const DatePartWord& b = kWords[i];
    // The comparison is strict, so a repeated word and part pair fails too. Y with DAY, then Y
    // with DAYOFYEAR passes, because a prefix sorts before the longer text.
    if (!(a.word < b.word || (a.word == b.word && a.part < b.part))) return false;
  }
  return true;
}
// A row added in the wrong place stops the build; otherwise the binary search could silently miss
// words that are in the table.
static_assert(words_sorted());

// No reader finds two parts for one word.
constexpr bool one_part_per_reader() {
  // The sort order puts the rows of one word side by side, so this check looks at neighbours and
  // ignores pairs with different words.
  for (std::size_t i = 1; i < kWords.size(); ++i) {
    // For M, the MINUTE row has only kSnowflakeInterval and the MONTH row lacks it, so the masks
    // have no common bit and the pair passes.
    if (kWords[i - 1].word == kWords[i].word && (kWords[i - 1].readers & kWords[i].readers) != 0)
      return false;
  }
  return true;
}
// This is what lets the lookup stop at the first row that has the reader's bit.
static_assert(one_part_per_reader());

}  // namespace

// The comparison is byte for byte, so the word must already be in upper case: "DAY" can match,
// "day" cannot.
std::optional<std::string_view> date_part_of_word(std::string_view upper_word, DatePartReader reader) {
  // The comparator looks at the word alone, so the search lands on the first of a word's rows
  // whatever their parts are. A word that sorts after the last row gives the end, which the loop
  // tests before reading.
  auto it = std::lower_bound(kWords.begin(), kWords.end(), upper_word,
                             [](const DatePartWord& row, std::string_view w) { return row.word < w; });
  // Y for UnitArgument passes over the DAY and DAYOFYEAR rows, which lack that bit, and returns
  // YEAR from the third.
  for (; it != kWords.end() && it->word == upper_word; ++it) {
    if ((it->readers & bit(reader)) != 0) return it->part;
  }
  // Reached both for a word not in the table and for a known word this reader does not accept; the
  // caller cannot tell the two apart.
  return std::nullopt;
}

// Expects a canonical part, not a word as written: MONS must first be looked up as MONTH, which
// gives 2, whereas "MONS" itself gives 255.
std::uint8_t interval_unit_number(std::string_view part) {
  // The position is the result, from 0 for YEAR to 10 for NANOSECOND, so a larger number means a
  // shorter unit. Inserting or moving an entry renumbers those after it and changes what callers
  // receive.
  constexpr std::string_view kUnits[] = {"YEAR",        "QUARTER",     "MONTH",     "WEEK",
                                         "DAY",         "HOUR",        "MINUTE",    "SECOND",
                                         "MILLISECOND", "MICROSECOND", "NANOSECOND"};
  for (std::size_t i = 0; i < std::size(kUnits); ++i) {
    if (kUnits[i] == part) return static_cast<std::uint8_t>(i);
  }
  // Lies outside the indexes above, so it cannot be mistaken for a unit. Parts that are not in the
  // list, such as CENTURY, EPOCH or DAYOFWEEK, end here too.
  return 255;
}

}  // namespace tarnwick
