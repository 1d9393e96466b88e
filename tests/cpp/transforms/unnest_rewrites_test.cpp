// UNNEST of a generated date series as a PostgreSQL derived table: the
// series node comes from other rewrites, so the cases build it in place of
// an UNNEST argument.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "transforms/unnest/unnest_rewrites.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

// `sql` read as PostgreSQL, with the argument of every UNNEST of the FROM
// list and joins replaced by the series GENERATE_SERIES(a, b).
Expression with_series(std::string_view sql) {
  auto r = parse_sql(dialect_of_type(D::PostgreSQL), sql, ComplexityGuardOptions{});
  EXPECT_TRUE(r.ok()) << sql;
  Expression e = std::move(r->front());
  auto fill = [](Expression& item) {
    Expression* x = &item;
    if (auto* a = x->get_if<Kind::Alias>()) x = &a->this_;
    if (auto* u = x->get_if<Kind::Unnest>()) {
      ast::GenerateSeries s;
      s.start = make_column("a");
      s.end = make_column("b");
      u->this_ = Expression::make<Kind::GenerateSeries>(std::move(s));
    }
  };
  auto& select = e.get<Kind::Select>();
  for (Expression& item : select.from->expressions) fill(item);
  for (ast::Join& j : select.joins) fill(j.this_);
  return e;
}

std::string postgres(const Expression& e) {
  auto r = generate_sql(dialect_of_type(D::PostgreSQL), e);
  return r.ok() ? *r : r.error().to_string();
}

TEST(UnnestGenerateSeries, BecomesADerivedTableThatKeepsItsNames) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  const Case cases[] = {
      {"SELECT * FROM UNNEST(x)",
       "SELECT * FROM (SELECT CAST(value AS DATE) FROM GENERATE_SERIES(a, b) AS _t(value)) AS "
       "_unnested_generate_series"},
      // The alias names the rows and the value; a column list names the value.
      {"SELECT d FROM UNNEST(x) AS d",
       "SELECT d FROM (SELECT CAST(value AS DATE) AS d FROM GENERATE_SERIES(a, b) AS _t(value)) AS d"},
      {"SELECT t.v FROM UNNEST(x) AS t(v)",
       "SELECT t.v FROM (SELECT CAST(value AS DATE) AS v FROM GENERATE_SERIES(a, b) AS _t(value)) AS t"},
      {"SELECT * FROM u JOIN UNNEST(x) AS d ON TRUE",
       "SELECT * FROM u JOIN (SELECT CAST(value AS DATE) AS d FROM GENERATE_SERIES(a, b) AS _t(value)) AS d "
       "ON "
       "TRUE"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(postgres(unnest_generate_series_in_from(with_series(c.sql))), c.expected);
}

TEST(UnnestGenerateSeries, LeavesOtherSourcesAlone) {
  for (const char* sql :
       {"SELECT * FROM UNNEST(ARRAY[1, 2]) AS t(x)", "SELECT * FROM GENERATE_SERIES(1, 3)"}) {
    auto r = parse_sql(dialect_of_type(D::PostgreSQL), sql, ComplexityGuardOptions{});
    ASSERT_TRUE(r.ok());
    Expression before = r->front();
    EXPECT_EQ(unnest_generate_series_in_from(std::move(r->front())), before) << sql;
  }
}

}  // namespace
}  // namespace tarnwick
