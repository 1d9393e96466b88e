// Date format patterns translated between the notations by the one
// conversion the normalization rules, passes and dialect transforms share.
// Format patterns written for another dialect through transpile are the
// cases of tests/data/cases/normalization_date_calls.txt.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "transforms/format_tokens.h"

namespace tarnwick {
namespace {

TEST(DateFormats, TranslateWholeTokensAndKeepLiteralText) {
  struct Row {
    const char* text;
    FormatStyle from;
    FormatStyle to;
    const char* expected;
    bool exact;
  };
  const Row rows[] = {
      {"yyyy-MM-dd HH:mm:ss", FormatStyle::Java, FormatStyle::Strftime, "%Y-%m-%d %H:%M:%S", true},
      {"yyyy年MM月", FormatStyle::Java, FormatStyle::Strftime, "%Y年%m月", true},
      {"MMMM d, yyyy", FormatStyle::Java, FormatStyle::MySQL, "%M %e, %Y", true},
      {"yyyy-MM-dd'T'HH:mm", FormatStyle::Java, FormatStyle::Strftime, "%Y-%m-%dT%H:%M", true},
      {"'at' HH 'o''clock'", FormatStyle::Java, FormatStyle::Template, "\"at\" HH24 \"o\"'\"clock\"", true},
      {"100% %Y", FormatStyle::Strftime, FormatStyle::Java, "100% yyyy", false},
      {"%d %B at %H:%M", FormatStyle::Strftime, FormatStyle::Java, "dd MMMM 'at' HH:mm", true},
      {"%F %T", FormatStyle::Strftime, FormatStyle::MySQL, "%Y-%m-%d %H:%i:%S", true},
      {"%Y-%m-%d %H:%i:%s", FormatStyle::MySQL, FormatStyle::Strftime, "%Y-%m-%d %H:%M:%S", true},
      {"%M %Y", FormatStyle::MySQL, FormatStyle::Template, "FMMonth YYYY", true},
      {"%% %Y", FormatStyle::MySQL, FormatStyle::Strftime, "%% %Y", true},
      {"yyyy QQQ", FormatStyle::Java, FormatStyle::Strftime, "%Y QQQ", false},
      {"%-d/%-m", FormatStyle::Strftime, FormatStyle::Template, "FMDD/FMMM", true},
      // A run of one letter is one token: MMM is the month's short name,
      // not MM and a letter M; EEEE is the weekday's name.
      {"yyyy-MMM-dd", FormatStyle::Java, FormatStyle::Strftime, "%Y-%b-%d", true},
      {"EEEE dd/MM/yy", FormatStyle::Java, FormatStyle::Strftime, "%A %d/%m/%y", true},
      {"%a %b %j", FormatStyle::Strftime, FormatStyle::Java, "EEE MMM DDD", true},
      {"%-m/%-d %-H:%M", FormatStyle::Strftime, FormatStyle::MySQL, "%c/%e %k:%i", true},
      {"%-I:%M:%S %p", FormatStyle::Strftime, FormatStyle::MySQL, "%l:%i:%S %p", true},
      {"%F %T", FormatStyle::Strftime, FormatStyle::JavaParse, "yyyy-M-d H:m:s", true},
      {"%M %d, %Y %T", FormatStyle::MySQL, FormatStyle::Java, "MMMM dd, yyyy HH:mm:ss", true},
      {"", FormatStyle::Strftime, FormatStyle::Java, "", true},
      // A parse's model elements: unpadded letters read as the padded
      // elements, names in capitals, microseconds as FF6; a time zone has
      // no element a parse reads alike.
      {"d/M/yyyy h:m:s a", FormatStyle::Java, FormatStyle::Model, "DD/MM/YYYY HH12:MI:SS AM", true},
      {"EEEE dd MMMM yyyy HH:mm:ss.SSSSSS", FormatStyle::Java, FormatStyle::Model,
       "DAY DD MONTH YYYY HH24:MI:SS.FF6", true},
      {"yyyy-MM-dd'T'HH:mm", FormatStyle::Java, FormatStyle::Model, "YYYY-MM-DD\"T\"HH24:MI", true},
      {"yyyy-MM-dd HH:mm z", FormatStyle::Java, FormatStyle::Model, "YYYY-MM-DD HH24:MI z", false},
      // FM a switch: each unpadded run between two FMs, fields that follow
      // one another in one run; literal text other than punctuation quoted.
      {"%e.%m %H", FormatStyle::MySQL, FormatStyle::FillToggles, "FMDDFM.MM HH24", true},
      {"%e%c/%Y", FormatStyle::MySQL, FormatStyle::FillToggles, "FMDDMMFM/YYYY", true},
      {"%W %e %M %Y", FormatStyle::MySQL, FormatStyle::FillToggles, "FMDayFM FMDDFM FMMonthFM YYYY", true},
      {"%Y 1st %f", FormatStyle::Strftime, FormatStyle::FillToggles, "YYYY \"1st\" FF6", true},
      {"%Y \"%m\"", FormatStyle::Strftime, FormatStyle::FillToggles, "YYYY \"\"\"MM\"\"\"", false},
      // FM on to the end: one FM before the first unpadded field, and a
      // padded field after it has no spelling.
      {"%Y-%m-%e %k", FormatStyle::MySQL, FormatStyle::FillToEnd, "YYYY-MM-FMDD HH24", true},
      {"%e.%m", FormatStyle::MySQL, FormatStyle::FillToEnd, "FMDD.MM", false},
      {"d.M.yyyy", FormatStyle::Java, FormatStyle::FillToEnd, "FMDD.MM.YYYY", false},
      // .NET's custom format: names and AM/PM in its own letters, a field
      // letter of the text quoted, one field alone marked as custom (a
      // lone "d" is the short date there); no day of the year or week.
      {"%Y-%m-%dT%H:%M:%S.%f", FormatStyle::Strftime, FormatStyle::DotNet, "yyyy-MM-ddTHH:mm:ss.ffffff",
       true},
      {"%A %-d %B, %-I %p", FormatStyle::Strftime, FormatStyle::DotNet, "dddd d MMMM, h tt", true},
      {"%-d", FormatStyle::Strftime, FormatStyle::DotNet, "%d", true},
      {"%e", FormatStyle::MySQL, FormatStyle::DotNet, "%d", true},
      {"%d", FormatStyle::Strftime, FormatStyle::DotNet, "dd", true},
      {"%H h at %M", FormatStyle::Strftime, FormatStyle::DotNet, "HH 'h' a't' mm", true},
      {"100%% %Y 'x'", FormatStyle::Strftime, FormatStyle::DotNet, "100\\% yyyy \\'x\\'", true},
      {"%H\\:%M \\d", FormatStyle::Strftime, FormatStyle::DotNet, "HH\\:mm \\d", true},
      {"%j", FormatStyle::Strftime, FormatStyle::DotNet, "%j", false},
      {"%U-%Y", FormatStyle::Strftime, FormatStyle::DotNet, "%U-yyyy", false},
      {"%Z", FormatStyle::Strftime, FormatStyle::DotNet, "%Z", false},
      // .NET's patterns read: runs of a field letter, quoted text and a
      // character after a backslash literal, "%" marking one letter custom.
      {"yyyy-MM-dd HH:mm:ss", FormatStyle::DotNet, FormatStyle::FillToEnd, "YYYY-MM-DD HH24:MI:SS", true},
      {"dddd, d MMMM", FormatStyle::DotNet, FormatStyle::Template, "FMDay, FMDD FMMonth", true},
      {"'Year' yyyy \\Q \"at\" h tt", FormatStyle::DotNet, FormatStyle::Strftime, "Year %Y Q at %-I %p",
       true},
      {"%d", FormatStyle::DotNet, FormatStyle::Strftime, "%-d", true},
      {"yyyy-MM-dd", FormatStyle::DotNet, FormatStyle::DotNet, "yyyy-MM-dd", true},
      {"d/MM", FormatStyle::DotNet, FormatStyle::FillToEnd, "FMDD/MM", false},
      {"yyyy fff zzz", FormatStyle::DotNet, FormatStyle::Template, "YYYY fff zzz", false},
      {"'open", FormatStyle::DotNet, FormatStyle::Strftime, "open", false},
  };
  for (const Row& r : rows) {
    const auto out = convert_format(r.text, r.from, r.to);
    EXPECT_EQ(out.text, r.expected) << r.text;
    EXPECT_EQ(out.exact, r.exact) << r.text;
  }
}

// Whether any field was read tells a date pattern from a number's or
// literal text.
TEST(DateFormats, SayWhetherTheTextHeldAField) {
  EXPECT_TRUE(convert_format("'on' dd", FormatStyle::DotNet, FormatStyle::Template).any_field);
  EXPECT_TRUE(convert_format("zzz", FormatStyle::DotNet, FormatStyle::Template).any_field);
  EXPECT_FALSE(convert_format("N2", FormatStyle::DotNet, FormatStyle::Template).any_field);
  EXPECT_FALSE(convert_format("#,##0.00", FormatStyle::DotNet, FormatStyle::Template).any_field);
  EXPECT_FALSE(convert_format("'dd' \\y", FormatStyle::DotNet, FormatStyle::Template).any_field);
  EXPECT_TRUE(convert_format("%Y", FormatStyle::Strftime, FormatStyle::Java).any_field);
  EXPECT_FALSE(convert_format("100%%", FormatStyle::Strftime, FormatStyle::Java).any_field);
}

TEST(TokenFormats, ToStrftime) {
  struct Case {
    const char* format;
    bool mysql;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"YYYY-MM-DD HH24:MI:SS", false, "%Y-%m-%d %H:%M:%S"},
      {"YYYY-MM-DD HH24:MI:SS", true, "%Y-%m-%d %H:%i:%s"},
      {"DD \"of\" MM", false, "%d of %m"},
      {"\"100%\" DD", false, "100%% %d"},
      {"HH:MI", false, std::nullopt},
      {"YY", false, std::nullopt},
      {"100%", false, std::nullopt},
      {"\"open", false, std::nullopt},
      {"yyyy/mm", false, "%Y/%m"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(element_format_to_percent(c.format, ElementNotation::Tokens, c.mysql), c.expected) << c.format;
}

}  // namespace
}  // namespace tarnwick
