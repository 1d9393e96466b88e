// Name folding per dialect, and reading and writing possibly quoted names.
#include "binding/name_case.h"
#include "expressions/nodes/shared_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

using D = DialectType;

TEST(NameCase, FoldsByDialect) {
  struct Case {
    const char* text;
    std::optional<D> dialect;
    bool keep_unquoted;
    bool enabled;
    const char* folded;
  };
  const std::vector<Case> cases = {
      {"\"MyCol\"", D::PostgreSQL, false, false, "\"MyCol\""},  // folding off: quotes stay too
      {"\"MyCol\"", D::PostgreSQL, false, true, "MyCol"},
      {"\"MyCol\"", D::DuckDB, false, true, "mycol"},
      {"`MyCol`", D::Spark, false, true, "mycol"},
      {"[MyCol]", D::TSQL, false, true, "MyCol"},
      {"MyCol", D::PostgreSQL, false, true, "mycol"},
      {"MyCol", D::Snowflake, false, true, "MYCOL"},
      {"\"MyCol\"", D::Snowflake, false, true, "MyCol"},
      {"MyCol", D::BigQuery, true, true, "MyCol"},
      {"MyCol", D::BigQuery, false, true, "mycol"},
      {"MyCol", D::PostgreSQL, true, true, "mycol"},  // keep-case is BigQuery's only
      {"MyCol", std::nullopt, false, true, "mycol"},
      {"\"MyCol\"", std::nullopt, false, true, "MyCol"},
      // Unicode letters fold too: capital A with diaeresis and capital B.
      {"\xC3\x84"
       "B",
       D::PostgreSQL, false, true,
       "\xC3\xA4"
       "b"},
      {"\xC3\xA4"
       "b",
       D::Snowflake, false, true,
       "\xC3\x84"
       "B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(normalize_name_case(c.text, c.dialect, c.keep_unquoted, c.enabled), c.folded);
  }
}

TEST(NameCase, ParsesQuotedNames) {
  struct Case {
    const char* text;
    const char* name;
    bool quoted;
  };
  const std::vector<Case> cases = {
      {"\"", "\"", false},  // one quote character is a name
      {"\"\"", "", true},   // two are a quoted empty name
      {"\"a\"\"b\"", "a\"b", true}, {"`a``b`", "a`b", true}, {"[x]]y]", "x]y", true},
      {"\"abc`", "\"abc`", false},  // the closing character must match the opening one
      {"plain", "plain", false},    {"", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto id = parse_quoted_name(c.text);
    EXPECT_EQ(id.name, c.name);
    EXPECT_EQ(id.quoted, c.quoted);
  }
}

TEST(NameCase, WritesIdentifierText) {
  EXPECT_EQ(quoted_identifier_text(ast::Identifier{"a\"b", true, {}, {}}), "\"a\"\"b\"");
  EXPECT_EQ(quoted_identifier_text(ast::Identifier{"plain", false, {}, {}}), "plain");
  // Written and read back, a quoted name keeps its text.
  const ast::Identifier odd{"x\"\"y\"", true, {}, {}};
  EXPECT_EQ(parse_quoted_name(quoted_identifier_text(odd)).name, odd.name);
}

}  // namespace
}  // namespace tarnwick
