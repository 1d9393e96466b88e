// Element-token formats of CAST ... FORMAT in BigQuery's percent codes, and
// the shortening of percent formats that are already BigQuery's.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "transforms/bigquery/cast_formats.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// Checks two ways of reaching BigQuery percent formats: a table of element strings goes through
// bigquery_format_from_elements, and argument lists go through normalize_parse_format_argument,
// with their literals read back by text_of. Each row pairs an input with the exact text wanted.
struct FormatCase {
  const char* in;
  const char* out;
};

TEST(BigQueryFormats, ElementTokensBecomePercentCodes) {
  // Text that matches no token is copied: YYY gives %y plus a leftover Y, and MONDAY splits into
  // MON (%b) and DAY (%A). Matching is case-sensitive, so yyyy-mm-dd comes back unchanged.
  const FormatCase cases[] = {
      {"YYYY-MM-DD", "%F"},
      {"YYYYMMDD", "%Y%m%d"},
      {"DD/MM/YY", "%d/%m/%y"},
      {"YYYY-MM-DD HH24:MI:SS", "%F %T"},
      {"MONTH DD, YYYY", "%B %d, %Y"},
      {"HH12:MI", "%I:%M"},
      {"HH:MI:SSTZH", "%I:%M:%S%z"},
      {"yyyy-mm-dd", "yyyy-mm-dd"},
      // The longest token at each place.
      {"MONTH", "%B"},
      {"MON", "%b"},
      {"MM", "%m"},
      {"YYY", "%yY"},
      {"DDD", "%dD"},
      {"MONDAY", "%b%A"},
      {"%Y-%m-%d", "%F"},
      {"", ""},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(bigquery_format_from_elements(c.in), c.out) << c.in;
}

// Needs a string literal: std::get throws std::bad_variant_access when the literal holds another
// alternative.
std::string text_of(const Expression& e) {
  return std::get<ast::Literal::String>(e.get<Kind::Literal>().value)._0;
}

TEST(BigQueryFormats, OnlyAFirstStringArgumentIsShortened) {
  std::vector<Expression> args;
  args.push_back(make_string_literal("%Y-%m-%d %H:%M:%S"));
  args.push_back(make_string_literal("%Y-%m-%d"));
  args = normalize_parse_format_argument(std::move(args));
  EXPECT_EQ(text_of(args[0]), "%F %T");
  EXPECT_EQ(text_of(args[1]), "%Y-%m-%d");

  std::vector<Expression> column_first;
  column_first.push_back(make_column("f"));
  column_first.push_back(make_string_literal("%Y-%m-%d"));
  column_first = normalize_parse_format_argument(std::move(column_first));
  EXPECT_TRUE(column_first[0].is(Kind::Column));
  EXPECT_EQ(text_of(column_first[1]), "%Y-%m-%d");
  // With no first argument to inspect, the empty list must come back empty.
  EXPECT_TRUE(normalize_parse_format_argument({}).empty());
  EXPECT_TRUE(convert_bigquery_cast_format(make_column("f")).is(Kind::Column));
}

}  // namespace
}  // namespace tarnwick
