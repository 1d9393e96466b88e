// T-SQL date parts, DATETRUNC units and CONVERT styles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generator/expressions/tsql_dates.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

using Form = TsqlDatePart::Form;

// The whole plan is compared, form and unit together. A full name keeps the case it was written in
// ("Quarter" stays "Quarter"), while a short or alternative spelling is replaced by the upper-case
// full name ("yy" gives "YEAR"). What surrounds the name is trimmed first, multi-byte characters
// as well as plain spaces.
TEST(GeneratorTsqlDates, PlanDatePart) {
  struct Case {
    std::string unit;
    TsqlDatePart plan;
  };
  // Similar spellings must stay apart: "y" is the day of the year and not the year, "m" is MONTH
  // but "n" is MINUTE, and "w" is WEEK but "dw" is WEEKDAY. EpochSeconds and IsoWeekday carry an
  // empty unit because they are written as arithmetic around a fixed part. Unmatched text comes
  // back in upper case so that a later message can name it; "yearx" shows that a known name at the
  // start is not enough.
  std::vector<Case> cases = {
      {"yy", {Form::Named, "YEAR"}},
      {"year", {Form::Named, "year"}},
      {"Quarter", {Form::Named, "Quarter"}},
      {" week ", {Form::Named, "week"}},
      {"\xC2\xA0month\xE3\x80\x80", {Form::Named, "month"}},
      {"y", {Form::Named, "DAYOFYEAR"}},
      {"m", {Form::Named, "MONTH"}},
      {"n", {Form::Named, "MINUTE"}},
      {"w", {Form::Named, "WEEK"}},
      {"dw", {Form::Named, "WEEKDAY"}},
      {"ms", {Form::Named, "MILLISECOND"}},
      {"MILLISECON", {Form::Named, "MILLISECOND"}},
      {"usecs", {Form::Named, "MICROSECOND"}},
      {"nanosecs", {Form::Named, "NANOSECOND"}},
      {"timezone_minute", {Form::Named, "TZOFFSET"}},
      {"weekofyear_iso", {Form::Named, "ISO_WEEK"}},
      {"isoweek", {Form::Named, "ISO_WEEK"}},  // an interval's plural ISOWEEK is a plain week
      {"epoch", {Form::EpochSeconds, ""}},
      {"Epoch_Seconds", {Form::EpochSeconds, ""}},
      {"isodow", {Form::IsoWeekday, ""}},
      {"dayofweek_iso", {Form::IsoWeekday, ""}},
      {"iso_dayofweek", {Form::IsoWeekday, ""}},
      {"decades", {Form::Unmatched, "DECADES"}},
      {"x", {Form::Unmatched, "X"}},
      {"", {Form::Unmatched, ""}},
      {"yearx", {Form::Unmatched, "YEARX"}},
  };
  // The quotes in the failure message make blank and empty units visible.
  for (const auto& c : cases) EXPECT_EQ(plan_tsql_date_part(c.unit), c.plan) << "'" << c.unit << "'";
}

// Truncation accepts fewer units than DATEPART and spells them differently: "year" becomes "YEAR"
// here, where the date part plan keeps "year".
TEST(GeneratorTsqlDates, PlanDateTrunc) {
  struct Case {
    std::string unit;
    TsqlDatePart plan;
  };
  // A refused unit keeps its own upper-cased text instead of the name it stands for elsewhere:
  // "dw" gives "DW" here but WEEKDAY in a date part plan. "epoch" and "isodow" are Unmatched too,
  // since their arithmetic forms yield a number and not a truncated date.
  std::vector<Case> cases = {
      {"year", {Form::Named, "YEAR"}},
      {"dd", {Form::Named, "DAY"}},
      {"weekofyear_iso", {Form::Named, "ISO_WEEK"}},
      {"msec", {Form::Named, "MILLISECOND"}},
      {" y ", {Form::Named, "DAYOFYEAR"}},
      {"weekday", {Form::Unmatched, "WEEKDAY"}},
      {"dw", {Form::Unmatched, "DW"}},
      {"nanosecond", {Form::Unmatched, "NANOSECOND"}},
      {"tzoffset", {Form::Unmatched, "TZOFFSET"}},
      {"epoch", {Form::Unmatched, "EPOCH"}},
      {"isodow", {Form::Unmatched, "ISODOW"}},
  };
  for (const auto& c : cases) EXPECT_EQ(plan_tsql_date_trunc(c.unit), c.plan) << "'" << c.unit << "'";
}

// On failure `sql` holds the error text behind "ERROR: ", so a test compares one string either
// way. `notes` holds the unsupported messages gathered up to that point, in both cases.
struct Outcome {
  std::string sql;
  std::vector<std::string> notes;
};

// The callable gets a fresh generator and writes straight into it, which lets a test reach a
// single writer function without building a statement around it.
template <class F>
Outcome run(F&& write, ErrorLevel level = ErrorLevel::Warn, bool upper = true,
            std::optional<DialectType> source = std::nullopt) {
  // This is a copy, so the changes below stay in this call and do not reach the settings other
  // tests use.
  DialectSettings s = *dialect_for_type(D::TSQL).settings;
  s.unsupported_level = level;
  s.uppercase_keywords = upper;
  s.source_dialect = source;
  // The generator holds the settings as const and `s` is moved from here, so every option has to
  // be set before this line.
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  Status st = write(g);
  // Whatever was written before the failure is dropped; only the error and the notes are returned.
  if (!st.ok()) return {"ERROR: " + st.error().to_string(), g.unsupported_messages};
  return {g.output, g.unsupported_messages};
}

// The plans are built by hand rather than by the planners, so the writers also meet pairs such as
// EpochSeconds with truncation, which plan_tsql_date_trunc does not give for "epoch".
TEST(GeneratorTsqlDates, WriteDatePartsAndTruncation) {
  const Expression x = col("x");
  // T-SQL numbers weekdays from the session's @@DATEFIRST, and adding that value back cancels it.
  // With DATEFIRST 7 a Sunday is 1: (1 + 7 - 2) % 7 + 1 = 7, and a Monday is 2: (2 + 7 - 2) % 7 +
  // 1 = 1. With DATEFIRST 1 a Monday is 1 and gives (1 + 1 - 2) % 7 + 1 = 1 again.
  const std::string iso = "(((DATEPART(WEEKDAY, x) + @@DATEFIRST - 2) % 7) + 1)";
  struct Case {
    const char* name;
    bool trunc;
    Form form;
    const char* unit;
    bool upper;
    std::string sql;
    std::vector<std::string> notes;
  };
  // Epoch seconds are counted in microseconds and divided by a decimal literal to keep the
  // fraction: 1500000 / 1000000.0 is 1.5, where an integer divisor would give 1. Lower case
  // changes the function and type names but neither the part name nor AS, and leaves the weekday
  // formula as it is. For truncation the names EPOCH and ISODOW come from the form, as the unit is
  // empty.
  const Case cases[] = {
      {"named part", false, Form::Named, "YEAR", true, "DATEPART(YEAR, x)", {}},
      {"epoch seconds",
       false,
       Form::EpochSeconds,
       "",
       true,
       "(DATEDIFF_BIG(MICROSECOND, CAST('1970-01-01' AS DATETIME2), x) / 1000000.0)",
       {}},
      {"epoch seconds lower case",
       false,
       Form::EpochSeconds,
       "",
       false,
       "(datediff_big(MICROSECOND, cast('1970-01-01' AS datetime2), x) / 1000000.0)",
       {}},
      {"iso weekday", false, Form::IsoWeekday, "", true, iso, {}},
      {"iso weekday lower case", false, Form::IsoWeekday, "", false, iso, {}},
      {"unmatched part",
       false,
       Form::Unmatched,
       "DECADE",
       true,
       "DATEPART(DECADE, x)",
       {"DATEPART DECADE is not supported by T-SQL/Fabric"}},
      {"named trunc", true, Form::Named, "MONTH", true, "DATETRUNC(MONTH, x)", {}},
      {"epoch trunc",
       true,
       Form::EpochSeconds,
       "",
       true,
       "DATETRUNC(EPOCH, x)",
       {"DATETRUNC EPOCH is not supported by T-SQL/Fabric"}},
      {"iso weekday trunc",
       true,
       Form::IsoWeekday,
       "",
       true,
       "DATETRUNC(ISODOW, x)",
       {"DATETRUNC ISODOW is not supported by T-SQL/Fabric"}},
      {"unmatched trunc",
       true,
       Form::Unmatched,
       "NS",
       true,
       "DATETRUNC(NS, x)",
       {"DATETRUNC NS is not supported by T-SQL/Fabric"}},
  };
  for (const auto& c : cases) {
    const Outcome r = run(
        [&](Generator& g) {
          const TsqlDatePart plan{c.form, c.unit};
          return c.trunc ? write_tsql_date_trunc(g, plan, x) : write_tsql_date_part(g, plan, x);
        },
        ErrorLevel::Warn, c.upper);
    EXPECT_EQ(r.sql, c.sql) << c.name;
    EXPECT_EQ(r.notes, c.notes) << c.name;
  }
  // The same unmatched part that only leaves a note at Warn level ends the write with an error at
  // Immediate level.
  const Outcome failed = run(
      [&](Generator& g) {
        return write_tsql_date_part(g, {Form::Unmatched, "DECADE"}, x);
      },
      ErrorLevel::Immediate);
  EXPECT_EQ(failed.sql, "ERROR: Generation error: DATEPART DECADE is not supported by T-SQL/Fabric");
}

Expression cast_to(Expression x, T type) { return cast(std::move(x), std::move(type)); }

// A format with a known style number gives CONVERT; one without falls back to CAST and leaves a
// note. With no format at all the result is a plain CAST and no note.
TEST(GeneratorTsqlDates, ConvertStyles) {
  // Both messages are shared with the two Immediate checks at the end, where the same text follows
  // the error prefix.
  const std::string no_style =
      "T-SQL/Fabric DATETIME2 parsing format '%Y-%m-%d %H:%M' has no CONVERT style mapping";
  const std::string range =
      "PostgreSQL TO_DATE literal is outside the T-SQL/Fabric DATE range 0001-01-01 through "
      "9999-12-31";
  struct Case {
    const char* name;
    Expression x;
    std::optional<std::string> format;
    std::string type;
    bool upper;
    // The dialect the tree was read from; it decides whether the year of a literal is checked.
    std::optional<DialectType> source;
    std::string sql;
    std::vector<std::string> notes;
  };
  const auto pg = std::optional<DialectType>(D::PostgreSQL);
  std::vector<Case> cases;
  cases.push_back(
      {"trimmed format", col("x"), " %Y-%m-%d ", "DATETIME2", true, {}, "CONVERT(DATETIME2, x, 23)", {}});
  cases.push_back({"US style", col("x"), "%m/%d/%Y", "DATE", true, {}, "CONVERT(DATE, x, 101)", {}});
  cases.push_back({"ISO with fraction",
                   col("x"),
                   "%Y-%m-%dT%H:%M:%S.%f",
                   "DATETIME2",
                   true,
                   {},
                   "CONVERT(DATETIME2, x, 126)",
                   {}});
  // "%y" is not "%Y": a lookup that ignored case would wrongly find style 23 here.
  cases.push_back({"formats are case-sensitive",
                   col("x"),
                   "%y-%m-%d",
                   "DATE",
                   true,
                   {},
                   "CAST(x AS DATE)",
                   {"T-SQL/Fabric DATE parsing format '%y-%m-%d' has no CONVERT style mapping"}});
  cases.push_back(
      {"no style", col("x"), "%Y-%m-%d %H:%M", "DATETIME2", true, {}, "CAST(x AS DATETIME2)", {no_style}});
  cases.push_back({"no style lower case",
                   col("x"),
                   "%Y-%m-%d %H:%M",
                   "DATETIME2",
                   false,
                   {},
                   "cast(x AS datetime2)",
                   {no_style}});
  cases.push_back({"no format", col("x"), std::nullopt, "DATE", true, {}, "CAST(x AS DATE)", {}});
  // The note is a warning only: the literal is still written unchanged, with its style.
  cases.push_back({"year out of range",
                   str("10000-01-01"),
                   "%Y-%m-%d",
                   "DATE",
                   true,
                   pg,
                   "CONVERT(DATE, '10000-01-01', 23)",
                   {range}});
  cases.push_back({"year in range",
                   str("2024-01-01"),
                   "%Y-%m-%d",
                   "DATE",
                   true,
                   pg,
                   "CONVERT(DATE, '2024-01-01', 23)",
                   {}});
  // The year check needs three things at once: PostgreSQL as the source, DATE as the target type
  // and a style for the format. This case and the next two each take one away.
  cases.push_back({"range check only for postgresql",
                   str("10000-01-01"),
                   "%Y-%m-%d",
                   "DATE",
                   true,
                   {},
                   "CONVERT(DATE, '10000-01-01', 23)",
                   {}});
  cases.push_back({"range check only for DATE",
                   str("10000-01-01"),
                   "%Y-%m-%d",
                   "DATETIME2",
                   true,
                   pg,
                   "CONVERT(DATETIME2, '10000-01-01', 23)",
                   {}});
  // Without a style the CAST is written and the year is not looked at, so only the style note
  // appears.
  cases.push_back({"range check only after a style",
                   str("10000-01-01"),
                   "%Y-%m-%d %H:%M",
                   "DATE",
                   true,
                   pg,
                   "CAST('10000-01-01' AS DATE)",
                   {"T-SQL/Fabric DATE parsing format '%Y-%m-%d %H:%M' has no CONVERT style mapping"}});
  // The check sees the value after the inner cast: '10000-01-01' cut to four characters is "1000",
  // a year in range, so no note is left.
  cases.push_back({"cut by a VARCHAR(4) cast",
                   cast_to(str("10000-01-01"), T(T::VarChar{4, false})),
                   "%Y-%m-%d",
                   "DATE",
                   true,
                   pg,
                   "CONVERT(DATE, CAST('10000-01-01' AS VARCHAR(4)), 23)",
                   {}});
  cases.push_back({"apostrophes stay escaped",
                   str("it's"),
                   "%Y-%m-%d",
                   "DATE",
                   true,
                   {},
                   "CONVERT(DATE, 'it''s', 23)",
                   {}});
  for (auto& c : cases) {
    const Outcome r = run([&](Generator& g) { return generate_tsql_convert(g, c.x, c.format, c.type); },
                          ErrorLevel::Warn, c.upper, c.source);
    EXPECT_EQ(r.sql, c.sql) << c.name;
    EXPECT_EQ(r.notes, c.notes) << c.name;
  }
  const Outcome failed = run(
      [&](Generator& g) {
        return generate_tsql_convert(g, str("10000-01-01"), std::string("%Y-%m-%d"), "DATE");
      },
      ErrorLevel::Immediate, true, pg);
  EXPECT_EQ(failed.sql, "ERROR: Generation error: " + range);
  const Outcome no_style_failed = run(
      [&](Generator& g) {
        return generate_tsql_convert(g, col("x"), std::string("%Y-%m-%d %H:%M"), "DATETIME2");
      },
      ErrorLevel::Immediate);
  EXPECT_EQ(no_style_failed.sql, "ERROR: Generation error: " + no_style);
}

// The function answers with text only when the value is known without running the query. Casts are
// worked from the inside out: "abcdef" becomes "abcd" through VARCHAR(4) and then "ab" through
// VARCHAR(2).
TEST(GeneratorTsqlDates, ConstantStringValue) {
  struct Case {
    const char* name;
    Expression e;
    std::optional<std::string> text;
  };
  T::Char char_without_length;
  std::vector<Case> cases;
  cases.push_back({"string literal", str("abc"), "abc"});
  cases.push_back({"number literal", num("1"), std::nullopt});
  cases.push_back({"column", col("a"), std::nullopt});
  cases.push_back({"cut to VARCHAR(2)", cast_to(str("abc"), T(T::VarChar{2, false})), "ab"});
  // The text is three characters in five bytes. Keeping one character means keeping two bytes; a
  // cut by bytes would split the character and leave broken UTF-8.
  cases.push_back({"CHAR without length keeps one character",
                   cast_to(str("\xC3\xA9t\xC3\xA9"), T(char_without_length)), "\xC3\xA9"});
  cases.push_back(
      {"cut counts characters", cast_to(str("\xC3\xA9t\xC3\xA9"), T(T::VarChar{2, false})), "\xC3\xA9t"});
  cases.push_back({"shorter text stays", cast_to(str("ab"), T(T::VarChar{5, false})), "ab"});
  cases.push_back({"nested casts",
                   cast_to(cast_to(str("abcdef"), T(T::VarChar{4, false})), T(T::VarChar{2, false})), "ab"});
  // A cast to a number leaves no constant text, even though the literal itself is known.
  cases.push_back({"cast to a number type", cast_to(str("12"), T(T::Int{})), std::nullopt});
  cases.push_back({"custom nvarchar", cast_to(str("abc"), T(T::Custom{"NVARCHAR(MAX)"})), "abc"});
  for (const auto& c : cases) EXPECT_EQ(constant_string_value(c.e), c.text) << c.name;
}

// The year is read from the place %Y has in the format, and the years 1 to 9999 count as inside.
// Text without a readable year is reported as not outside, so a doubtful literal raises no note.
TEST(GeneratorTsqlDates, YearRange) {
  struct Case {
    std::string text, format;
    bool outside;
  };
  // In "01-01--0005" the first of the two dashes is the separator and the second is the sign, so
  // the year is -5. A format without %Y, such as "%b %d %H:%M", has no year to judge.
  std::vector<Case> cases = {
      {"2024-01-01", "%Y-%m-%d", false},
      {"10000-01-01", "%Y-%m-%d", true},
      {"0000-01-01", "%Y-%m-%d", true},
      {"-0005-01-01", "%Y-%m-%d", true},
      {"+2024-01-01", "%Y-%m-%d", false},
      {"202401019", "%Y%m%d", false},
      {"abc", "%Y-%m-%d", false},
      {"01/01/0000", "%d/%m/%Y", true},
      {"01/01/-0005", "%d/%m/%Y", true},
      {"01/01/2024", "%d/%m/%Y", false},
      {"01-01--0005", "%d-%m-%Y", true},
      {"01.01.99999", "%d.%m.%Y", true},
      {"Jan 01 12345 10:00", "%b %d %Y %H:%M", true},
      {"Jan 01 2024 10:00", "%b %d %Y %H:%M", false},
      {"01 Jan", "%d %b %Y", false},
      {"Jan 01 10:00", "%b %d %H:%M", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(literal_year_outside_date_range(c.text, c.format), c.outside) << c.text << " " << c.format;
  }
  struct YearCase {
    std::string year;
    bool negative, outside;
  };
  // The sign can come in the text or through `negative`, so "-5" and "5" with the flag are both
  // outside. The value counts and not the number of digits: "00012" is 12 and inside, "000" is 0
  // and outside. Blanks and a comma around the digits are ignored, while "20a4" is not a number
  // and is not reported.
  std::vector<YearCase> years = {
      {"2024", false, false},  {"0", false, true},  {"000", false, true},     {"12345", false, true},
      {"00012", false, false}, {"-5", false, true}, {"5", true, true},        {"+5", false, false},
      {"20a4", false, false},  {"", false, false},  {" 99999,", false, true},
  };
  for (const auto& y : years) EXPECT_EQ(year_outside_date_range(y.year, y.negative), y.outside) << y.year;
}

}  // namespace
}  // namespace tarnwick::gen_test
