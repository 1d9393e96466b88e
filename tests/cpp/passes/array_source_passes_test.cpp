// The lift of generated date arrays for T-SQL. The transpile passes over
// array sources, date series and grouped percentiles are the cases of
// tests/data/cases/passes_array_sources.txt.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "entries/entries.h"
#include "expressions/nodes/queries.h"
#include "transforms/date_series/date_arrays.h"

namespace tarnwick {
namespace {

// T-SQL stops a recursive CTE after 100 levels: the lifted series adds
// MAXRECURSION 0 to the OPTION clause the query has, and keeps a cap the
// query sets itself.
TEST(DateArraysForTsql, RecursionCapIsLiftedOnceInTheOptionClause) {
  struct OptionCase {
    const char* option;  // null: the query has no OPTION clause
    const char* expected;
  };
  const OptionCase cases[] = {
      {nullptr, "OPTION(MAXRECURSION 0)"},
      {"OPTION(MAXDOP 1)", "OPTION(MAXDOP 1, MAXRECURSION 0)"},
      {"OPTION(maxrecursion 500)", "OPTION(maxrecursion 500)"},
  };
  for (const OptionCase& c : cases) {
    auto parsed = parse_sql_with_dialect_type(
        "SELECT d FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2025-01-01')) AS t(d)",
        DialectType::BigQuery, std::nullopt);
    ASSERT_TRUE(parsed.ok());
    Expression root = std::move(parsed->front());
    if (c.option) root.get<Kind::Select>().option = std::string(c.option);
    Result<Expression> lifted = lift_generated_date_arrays(std::move(root), DialectType::TSQL);
    ASSERT_TRUE(lifted.ok());
    const auto& select = lifted->get<Kind::Select>();
    ASSERT_TRUE(select.with && select.with->recursive);
    ASSERT_TRUE(select.option);
    EXPECT_EQ(*select.option, c.expected);
  }
  // Other targets of the rewrite have no such cap.
  auto parsed = parse_sql_with_dialect_type(
      "SELECT d FROM UNNEST(GENERATE_DATE_ARRAY('2024-01-01', '2025-01-01')) AS t(d)", DialectType::BigQuery,
      std::nullopt);
  ASSERT_TRUE(parsed.ok());
  Result<Expression> mysql = lift_generated_date_arrays(std::move(parsed->front()), DialectType::MySQL);
  ASSERT_TRUE(mysql.ok());
  EXPECT_FALSE(mysql->get<Kind::Select>().option);
}

}  // namespace
}  // namespace tarnwick
