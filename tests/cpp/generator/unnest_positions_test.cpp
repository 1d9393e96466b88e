// The position column of an UNNEST: WITH OFFSET counts from zero, WITH
// ORDINALITY from one. A column read in one form and written in the other
// is reported, never written with other values.
#include <gtest/gtest.h>

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;

TEST(GeneratorUnnestPositions, KeepTheirBaseOrAreReported) {
  struct Case {
    D read;
    const char* sql;
    D write;
    const char* expected;
  };
  constexpr const char* kNote = "/* UNNEST position column counted from another base in the target dialect */";
  const Case cases[] = {
      {D::BigQuery, "SELECT x, i FROM UNNEST([1, 2]) AS x WITH OFFSET AS i", D::BigQuery,
       "SELECT x, i FROM UNNEST([1, 2]) AS x WITH OFFSET AS i"},
      {D::Trino, "SELECT x, i FROM UNNEST(ARRAY[1, 2]) WITH ORDINALITY AS t(x, i)", D::PostgreSQL,
       "SELECT x, i FROM UNNEST(ARRAY[1, 2]) WITH ORDINALITY AS t(x, i)"},
      {D::BigQuery, "SELECT x, i FROM UNNEST([1, 2]) AS x WITH OFFSET AS i", D::PostgreSQL, nullptr},
      {D::Trino, "SELECT x, i FROM UNNEST(ARRAY[1, 2]) WITH ORDINALITY AS t(x, i)", D::BigQuery, nullptr},
  };
  for (const Case& c : cases) {
    const std::string out = dialect_cases::transpiled(c.sql, c.read, c.write);
    if (c.expected) {
      EXPECT_EQ(out, c.expected) << c.sql;
    } else {
      EXPECT_NE(out.find(kNote), std::string::npos) << c.sql << " -> " << out;
      EXPECT_NE(dialect_cases::transpiled(c.sql, c.read, c.write, ErrorLevel::Raise).find("Generation error: UNNEST position column"),
                std::string::npos)
          << c.sql;
    }
  }
}

}  // namespace
}  // namespace tarnwick
