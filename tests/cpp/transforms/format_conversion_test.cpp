// Date format patterns translated between the notations by the one
// conversion the normalization rules, passes and dialect transforms share.
// Format patterns written for another dialect through transpile are the
// cases of tests/data/cases/normalization_date_calls.txt.
#include <gtest/gtest.h>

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
  };
  for (const Row& r : rows) {
    const auto out = convert_format(r.text, r.from, r.to);
    EXPECT_EQ(out.text, r.expected) << r.text;
    EXPECT_EQ(out.exact, r.exact) << r.text;
  }
}

}  // namespace
}  // namespace tarnwick
