// The small date and time builders the collection rewrites use. The date
// and time constructs written for another dialect are the cases of
// tests/data/cases/normalization_temporal.txt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/entries.h"
#include "expressions/nodes/datetime_functions.h"
#include "generator/core/generator.h"
#include "normalization/temporal_builders.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

// ------------------------------------------------------------ builders

std::string sql_of(const Expression& e, D dialect) {
  // A generation failure comes back as its error text, so the comparison fails and shows the cause
  // instead of dereferencing an error.
  auto text = generate_sql(dialect_of_type(dialect), e);
  return text.ok() ? *text : text.error().to_string();
}

TEST(TemporalBuilders, CountTextBecomesAnIntervalOfTheTarget) {
  struct Row {
    const char* text;
    D target;
    const char* expected;
  };
  // DuckDB, PostgreSQL and Redshift keep count and unit inside one string, while Spark and MySQL
  // put a singular unit outside it. PostgreSQL keeps the number of the unit as written ('1 DAYS'),
  // but Redshift trims " 2 day " and makes it plural.
  const Row rows[] = {
      {"3 hours", D::DuckDB, "INTERVAL '3 HOURS'"},
      {"3 hours", D::Spark, "INTERVAL '3' HOUR"},
      {"1 days", D::PostgreSQL, "INTERVAL '1 DAYS'"},
      {"1 day", D::PostgreSQL, "INTERVAL '1 DAY'"},
      {" 2 day ", D::Redshift, "INTERVAL '2 DAYS'"},
      {"1 days", D::MySQL, "INTERVAL '1' DAY"},
      // Not a whole count with a unit from seconds to years: unchanged.
      {"1.5 day", D::DuckDB, "'1.5 day'"},
      {"day", D::DuckDB, "'day'"},
      {"3 fortnights", D::DuckDB, "'3 fortnights'"},
  };
  for (const Row& r : rows) {
    // The same target builds and prints the interval, since both steps depend on the dialect.
    Expression e = interval_from_count_text(r.target, make_string_literal(r.text));
    EXPECT_EQ(sql_of(e, r.target), r.expected) << r.text << " for " << dialect_name(r.target);
  }
  // An argument that is not a string literal has no count to read and comes back as it was.
  Expression column = interval_from_count_text(D::DuckDB, make_column("step"));
  EXPECT_EQ(sql_of(column, D::DuckDB), "step");
}

TEST(TemporalBuilders, CurrentTimestampBoundIsCastOnlyWhereNeeded) {
  auto now = [] { return Expression::make<Kind::CurrentTimestamp>(); };
  EXPECT_EQ(sql_of(cast_current_timestamp_for_dialect(D::Spark, now()), D::Spark),
            "CAST(CURRENT_TIMESTAMP() AS TIMESTAMP)");
  EXPECT_EQ(sql_of(cast_current_timestamp_for_dialect(D::DuckDB, now()), D::DuckDB), "CURRENT_TIMESTAMP");
  // The argument is a plain column, not a CurrentTimestamp node, so no cast is added.
  EXPECT_EQ(sql_of(cast_current_timestamp_for_dialect(D::Trino, make_column("t")), D::Trino), "t");
}

TEST(TemporalBuilders, EmptinessTestCopiesTheArrayAndExtras) {
  NormalizationContext c;
  std::vector<Expression> extras;
  // The extra argument is the array dimension that PostgreSQL's ARRAY_LENGTH requires. It has to
  // follow the array in both calls.
  extras.push_back(make_number_literal(std::int64_t{1}));
  const Expression a = make_column("arr");
  auto test = array_any_emptiness_test(a, "ARRAY_LENGTH", extras, make_column("filtered"), c);
  ASSERT_TRUE(test.ok());
  // True when the source array is empty or the filtered one is not, so it is false just when a
  // non-empty array has nothing left after filtering.
  EXPECT_EQ(sql_of(*test, D::PostgreSQL), "(ARRAY_LENGTH(arr, 1) = 0 OR ARRAY_LENGTH(filtered, 1) <> 0)");
  // The source array must still be usable after the builder has placed it in the test.
  EXPECT_EQ(sql_of(a, D::PostgreSQL), "arr");
}

}  // namespace
}  // namespace tarnwick
