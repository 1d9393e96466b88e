// The Exasol rewrites of conditions that name select-list aliases (LOCAL.)
// and of percent-directive date formats.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "expressions/nodes/queries.h"
#include "generator/core/generator.h"
#include "transforms/exasol/date_format.h"
#include "transforms/exasol/local_aliases.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// The condition `condition` (read as the one item of a SELECT) with the
// aliases qualified, written back as generic SQL.
std::string qualified(const std::string& condition, const LocalAliases& aliases) {
  // The text is read as a select item, so a condition must parse as one expression; only item 0 is
  // rewritten. A parse or generation error comes back as its message, which then shows in the
  // failed comparison.
  auto parsed = parse_one_with_dialect_type("SELECT " + condition, DialectType::Generic, std::nullopt);
  if (!parsed.ok()) return parsed.error().to_string();
  Expression item = std::move(parsed->get<Kind::Select>().expressions.at(0));
  auto r =
      generate_sql(dialect_of_type(DialectType::Generic), qualify_local_aliases(std::move(item), aliases));
  return r.ok() ? *r : r.error().to_string();
}

struct AliasCase {
  const char* condition;
  const char* expected;
};

TEST(ExasolLocalAliases, QualifiesBareAliasesInConditions) {
  // Keys are in upper case and the values carry the spelling to print: "my total" finds MY TOTAL
  // and comes out as LOCAL."My Total", with the case and quotes of the stored identifier.
  const LocalAliases aliases = {{"TOTAL", make_identifier("total")},
                                {"NAME", make_identifier("name")},
                                {"MY TOTAL", make_quoted_identifier("My Total")}};
  // Names are qualified through comparisons, NOT, OR and every operand of ILIKE, ESCAPE included.
  // Inside parentheses, call arguments and IS NULL they stay bare, and a column that already has a
  // table keeps it.
  for (const AliasCase& c : {
           AliasCase{"total > 10", "LOCAL.total > 10"},
           AliasCase{"TOTAL > 10", "LOCAL.total > 10"},
           AliasCase{"\"total\" > 10", "LOCAL.total > 10"},
           AliasCase{"t.total > 10", "t.total > 10"},
           AliasCase{"other = total", "other = LOCAL.total"},
           AliasCase{"NOT (total > 10 AND name LIKE 'a%')", "NOT (total > 10 AND name LIKE 'a%')"},
           AliasCase{"NOT total > 10 OR name ILIKE 'a%' ESCAPE name",
                     "NOT LOCAL.total > 10 OR LOCAL.name ILIKE 'a%' ESCAPE LOCAL.name"},
           AliasCase{"(total > 10)", "(total > 10)"},
           AliasCase{"\"my total\" > 1", "LOCAL.\"My Total\" > 1"},
           AliasCase{"F(total) > 1 AND total IS NULL", "F(total) > 1 AND total IS NULL"},
       }) {
    EXPECT_EQ(qualified(c.condition, aliases), c.expected) << c.condition;
  }
  // With no aliases the condition comes back unchanged.
  EXPECT_EQ(qualified("total > 10", {}), "total > 10");
}

TEST(ExasolDateFormat, ConvertsPercentDirectives) {
  // A directive without an Exasol element is copied and marks the result
  // not exact, for the caller to report.
  struct Case {
    const char* format;
    const char* expected;
    // Defaults to true, so only rows that expect a copied directive spell out false.
    bool exact = true;
  };
  // A lone % at the end is plain text and stays exact. %% is consumed as a pair, so in %%Y the Y
  // is not read as a year. A multi-byte character after % is copied whole, and the %Y behind it
  // still converts.
  for (const Case& c : {
           Case{"%Y-%m-%d %H:%i:%s", "YYYY-MM-DD HH:MI:SS"},
           Case{"%d.%m.%y", "DD.MM.YY"},
           Case{"%T", "HH:MI:SS"},
           Case{"%F", "YYYY-MM-DD"},
           Case{"%A %B %a %b %G %V %u %I %M %S %U %W %z", "DAY MONTH DY MON IYYY IW ID H12 MI SS UW UW Z"},
           Case{"%j", "DDD"},
           Case{"%Y-%j", "YYYY-DDD"},
           Case{"%j %f", "DDD %f", false},
           Case{"plain text", "plain text"},
           Case{"100%", "100%"},
           Case{"%%", "%%", false},
           Case{"%%Y", "%%Y", false},
           Case{"%é%Y", "%éYYYY", false},
       }) {
    const ConvertedFormat converted = convert_format_to_exasol(c.format);
    EXPECT_EQ(converted.text, c.expected) << c.format;
    // Checked apart from the text, since 100% and %% both come back as they were but differ in
    // this flag.
    EXPECT_EQ(converted.exact, c.exact) << c.format;
  }
}

}  // namespace
}  // namespace tarnwick
