// The position column of an UNNEST: WITH OFFSET counts from zero, WITH
// ORDINALITY from one. Written in the other form, the references move to
// the target's base; where one cannot be reached, the source is reported,
// never written with other values.
#include <gtest/gtest.h>

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;

TEST(GeneratorUnnestPositions, MoveToTheTargetBaseOrAreReported) {
  struct Case {
    D read;
    const char* sql;
    D write;
    const char* expected;  // none: reported
  };
  constexpr const char* kNote =
      "/* UNNEST position column counted from another base in the target dialect */";
  const Case cases[] = {
      // The same base: kept as read.
      {D::BigQuery, "SELECT x, i FROM UNNEST([1, 2]) AS x WITH OFFSET AS i", D::BigQuery,
       "SELECT x, i FROM UNNEST([1, 2]) AS x WITH OFFSET AS i"},
      {D::Trino, "SELECT x, i FROM UNNEST(ARRAY[1, 2]) WITH ORDINALITY AS t(x, i)", D::PostgreSQL,
       "SELECT x, i FROM UNNEST(ARRAY[1, 2]) WITH ORDINALITY AS t(x, i)"},
      // Zero-based read, one-based written: every clause's reference is
      // shifted, a bare select-list reference keeps its output name.
      {D::BigQuery, "SELECT x, i FROM UNNEST([1, 2]) AS x WITH OFFSET AS i WHERE i > 0 ORDER BY i",
       D::PostgreSQL,
       "SELECT x, (i - 1) AS i FROM UNNEST(ARRAY[1, 2]) WITH ORDINALITY AS _p0(x, i) WHERE (i - 1) > 0 "
       "ORDER BY (i - 1) NULLS FIRST"},
      // Two sources: each moves, under its own table alias.
      {D::BigQuery,
       "SELECT o, p FROM UNNEST([1]) AS x WITH OFFSET AS o CROSS JOIN UNNEST([2]) AS y WITH OFFSET AS p",
       D::PostgreSQL,
       "SELECT (o - 1) AS o, (p - 1) AS p FROM UNNEST(ARRAY[1]) WITH ORDINALITY AS _p0(x, o) CROSS JOIN "
       "UNNEST(ARRAY[2]) WITH ORDINALITY AS _p1(y, p)"},
      // An unnamed offset is `offset`, a reserved word of the target.
      {D::BigQuery, "SELECT x, offset FROM UNNEST([1, 2]) AS x WITH OFFSET", D::DuckDB,
       "SELECT x, (\"offset\" - 1) AS \"offset\" FROM UNNEST([1, 2]) WITH ORDINALITY AS _p0(x, \"offset\")"},
      // One-based read, zero-based written: the table qualifier goes with
      // the table alias BigQuery has no place for.
      {D::Trino, "SELECT t.x, t.i * 2 AS j FROM UNNEST(ARRAY[1, 2]) WITH ORDINALITY AS t(x, i)", D::BigQuery,
       "SELECT x, (i + 1) * 2 AS j FROM UNNEST([1, 2]) AS x WITH OFFSET AS i"},
      {D::PostgreSQL, "SELECT n FROM s JOIN UNNEST(s.a) WITH ORDINALITY AS t(x, n) ON t.n > 1", D::BigQuery,
       "SELECT (n + 1) AS n FROM s JOIN UNNEST(s.a) AS x WITH OFFSET AS n ON (n + 1) > 1"},
      // Unreachable references or no form in the target: reported.
      {D::BigQuery, "SELECT * FROM UNNEST([1, 2]) AS x WITH OFFSET AS i", D::PostgreSQL, nullptr},
      {D::BigQuery, "SELECT x FROM UNNEST([1, 2]) AS x WITH OFFSET AS i WHERE EXISTS (SELECT 1 WHERE i > 0)",
       D::PostgreSQL, nullptr},
      {D::BigQuery, "SELECT i FROM UNNEST([1, 2]) WITH OFFSET AS i", D::PostgreSQL, nullptr},
      {D::Trino, "SELECT x, i FROM UNNEST(ARRAY[1], ARRAY[2]) WITH ORDINALITY AS t(x, y, i)", D::BigQuery,
       nullptr},
  };
  for (const Case& c : cases) {
    const std::string out = dialect_cases::transpiled(c.sql, c.read, c.write);
    if (c.expected) {
      EXPECT_EQ(out, c.expected) << c.sql;
      EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, ErrorLevel::Raise), c.expected) << c.sql;
    } else {
      EXPECT_NE(out.find(kNote), std::string::npos) << c.sql << " -> " << out;
      EXPECT_NE(dialect_cases::transpiled(c.sql, c.read, c.write, ErrorLevel::Raise)
                    .find("Generation error: UNNEST position column"),
                std::string::npos)
          << c.sql;
    }
  }
}

}  // namespace
}  // namespace tarnwick
