// The one table of date-part words: each reader finds the part it takes a
// word for, the readers that differ on a word find different parts, and
// words outside a reader's rows (or not upper-cased) find none.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "tokens/date_part_words.h"
#include "tokens/unit_words.h"

namespace tarnwick {
namespace {

using R = DatePartReader;

// A row asks one reader about one word, so the same word may stand in several rows with different
// answers: "Y" is YEAR to IntervalWord, DAYOFYEAR to DatePart and DAY to VerticaDateDiff. An empty
// part means the reader must find nothing.
struct WordCase {
  const char* name;
  std::string_view word;
  R reader;
  std::optional<std::string_view> part;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WordCase; a failure then shows the row's name.
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class DatePartWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(DatePartWords, FindsThePartTheReaderTakes) {
  // Both sides are compared as optionals: a row with nullopt fails as soon as some part is found,
  // and a row with a part fails when none is.
  EXPECT_EQ(date_part_of_word(GetParam().word, GetParam().reader), GetParam().part);
}

// The lambda turns the row's name into the test's suffix, so a new name must be unique here and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Words, DatePartWords,
    ::testing::Values(
        WordCase{"yy_is_a_year_to_every_reader", "YY", R::UnitArgument, "YEAR"},
        WordCase{"y_is_a_year_in_an_interval", "Y", R::IntervalWord, "YEAR"},
        WordCase{"y_is_the_day_of_the_year_to_date_part", "Y", R::DatePart, "DAYOFYEAR"},
        WordCase{"epoch_second_is_its_own_part_to_snowflake", "EPOCH_SECONDS", R::SnowflakePart,
                 "EPOCH_SECOND"},
        WordCase{"epoch_second_is_the_epoch_to_extract", "EPOCH_SECONDS", R::ExtractField, "EPOCH"},
        WordCase{"iso_day_of_week_to_snowflake", "DAYOFWEEK_ISO", R::SnowflakePart, "DAYOFWEEKISO"},
        WordCase{"iso_day_of_week_to_extract", "DAYOFWEEK_ISO", R::ExtractField, "DAYOFWEEK"},
        WordCase{"plural_only_in_the_plural_reader", "DAYS", R::IntervalWord, std::nullopt},
        WordCase{"plural_reader", "ISOWEEK", R::IntervalPlural, "WEEK"},
        WordCase{"snowflake_spaced_word", "DAY OF WEEK", R::SnowflakePart, "DAYOFWEEK"},
        WordCase{"spaced_word_only_to_snowflake", "DAY OF WEEK", R::DatePart, std::nullopt},
        WordCase{"m_is_a_month_to_date_part", "M", R::DatePart, "MONTH"},
        WordCase{"m_is_a_minute_in_a_snowflake_interval", "M", R::SnowflakeInterval, "MINUTE"},
        WordCase{"isodow_written_by_snowflake_name", "ISODOW", R::SnowflakeExtractName, "DAYOFWEEKISO"},
        WordCase{"y_counts_days_to_vertica", "Y", R::VerticaDateDiff, "DAY"},
        WordCase{"nanoseconds_found_for_bigquery", "NSEC", R::BigQueryDateAdd, "NANOSECOND"},
        WordCase{"isoweek_is_the_iso_week_to_tsql", "ISOWEEK", R::TsqlDatePart, "WEEKISO"},
        WordCase{"decades_not_a_tsql_part", "DECADES", R::TsqlDatePart, std::nullopt},
        WordCase{"dow_is_an_extract_keyword", "DOW", R::ExtractKeyword, "DAYOFWEEK"},
        WordCase{"date_is_an_extract_keyword_only", "DATE", R::ExtractKeyword, "DATE"},
        WordCase{"date_not_a_date_part_word", "DATE", R::ExtractField, std::nullopt},
        WordCase{"yy_not_an_extract_keyword", "YY", R::ExtractKeyword, std::nullopt},
        WordCase{"lower_case_not_matched", "yy", R::UnitArgument, std::nullopt},
        WordCase{"unknown_word", "FORTNIGHT", R::ExtractField, std::nullopt},
        WordCase{"empty_word", "", R::IntervalWord, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The word lookup takes its input as written and refuses the plural "DAYS", while the text lookup
// ignores outer blanks and case and accepts plurals, so "  days " gives 4.
TEST(DatePartWords, IntervalUnitsReadTheTable) {
  EXPECT_EQ(interval_unit_from_word("YY"), 0);
  EXPECT_EQ(interval_unit_from_word("NS"), 10);
  EXPECT_EQ(interval_unit_from_word("DAYS"), kNoIntervalUnit);
  EXPECT_EQ(interval_unit_from_text("  days "), 4);
  EXPECT_EQ(interval_unit_from_text("isoweek"), 3);
  EXPECT_EQ(interval_unit_from_text("DECADE"), kNoIntervalUnit);
  // This lookup starts from a part name, and its numbers agree with the word lookup: "NS" and
  // NANOSECOND both give 10. DAYOFYEAR is a part for some readers but no interval unit.
  EXPECT_EQ(interval_unit_number("NANOSECOND"), 10);
  EXPECT_EQ(interval_unit_number("DAYOFYEAR"), kNoIntervalUnit);
}

}  // namespace
}  // namespace tarnwick
