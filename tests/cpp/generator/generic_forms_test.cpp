// The shared call forms: one- and two-argument functions, aggregates with
// their modifiers, LEAD / LAG.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

namespace tarnwick::gen_test {
namespace {

struct Case {
  const char* sql;
  D read;
  D write;
  std::string expected;
};

TEST(GenericCallForms, ReadAndWrittenPerTarget) {
  const std::vector<Case> cases = {
      {"ABS(x)", D::Generic, D::Generic, "ABS(x)"},
      {"NULLIF(a, b)", D::Generic, D::Generic, "NULLIF(a, b)"},
      {"LENGTH(s)", D::Generic, D::TSQL, "LEN(s)"},
      {"SUM(DISTINCT x)", D::Generic, D::PostgreSQL, "SUM(DISTINCT x)"},
      {"sum(x)", D::Generic, D::Generic, "SUM(x)"},
      {"sum(x)", D::BigQuery, D::BigQuery, "sum(x)"},
      {"MAX(x) FILTER (WHERE y > 0)", D::PostgreSQL, D::PostgreSQL, "MAX(x) FILTER(WHERE y > 0)"},
      {"SUM(x) FILTER (WHERE y > 0)", D::PostgreSQL, D::Vertica, "SUM(CASE WHEN y > 0 THEN x END)"},
      {"LAG(x, 1, 0) IGNORE NULLS OVER (ORDER BY t)", D::Snowflake, D::Snowflake,
       "LAG(x, 1, 0) IGNORE NULLS OVER (ORDER BY t)"},
      {"LAG(x IGNORE NULLS) OVER (ORDER BY t)", D::BigQuery, D::BigQuery,
       "LAG(x IGNORE NULLS) OVER (ORDER BY t)"},
  };
  for (const auto& c : cases) {
    auto tree = parse_one_sql(std::string("SELECT ") + c.sql, c.read);
    ASSERT_TRUE(tree.ok()) << c.sql << ": " << tree.error().to_string();
    EXPECT_EQ(sql_for(*tree, c.write), "SELECT " + c.expected) << c.sql << " for " << dialect_name(c.write);
  }
}

TEST(GenericCallForms, VerticaRefusesFiltersItCannotRewrite) {
  auto tree = parse_one_sql("SELECT SUM(DISTINCT x) FILTER (WHERE y > 0) IGNORE NULLS", D::Generic);
  ASSERT_TRUE(tree.ok()) << tree.error().to_string();
  EXPECT_EQ(
      sql_for(*tree, D::Vertica),
      "ERROR: Unsupported: aggregate FILTER without a verified CASE rewrite is not supported in vertica");
}

}  // namespace
}  // namespace tarnwick::gen_test
