// Date format patterns translated between styles. Date arithmetic, date
// differences, format patterns and T-SQL CONVERT written for another
// dialect through transpile are the cases of
// tests/data/cases/normalization_date_calls.txt.
#include <gtest/gtest.h>

#include <string>

#include "normalization/scalar_dates.h"

namespace tarnwick {
namespace {

using scalar::convert_format;
using scalar::FormatStyle;

TEST(DateFormats, TranslateWholeTokensAndKeepLiteralText) {
  struct Row {
    const char* text;
    FormatStyle from;
    FormatStyle to;
    const char* expected;
    // False when a piece of the pattern has no token in the target style and is carried over as
    // written: QQQ stays QQQ in "%Y QQQ", and the lone percent sign stays in "100% yyyy".
    bool exact;
  };
  // The same letters can differ in meaning between styles: %M is the month name in MySQL but
  // minutes in strftime. Literal text takes the target's quoting. Java's quoted 'T' becomes a bare
  // T for strftime, while a bare at gains quotes for Java, where unquoted letters are pattern
  // letters.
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
  };
  for (const Row& r : rows) {
    const auto out = convert_format(r.text, r.from, r.to);
    EXPECT_EQ(out.text, r.expected) << r.text;
    // Checked apart from the text, since an inexact translation still returns text.
    EXPECT_EQ(out.exact, r.exact) << r.text;
  }
}

}  // namespace
}  // namespace tarnwick
