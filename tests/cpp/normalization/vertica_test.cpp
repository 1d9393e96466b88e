// The Vertica normalization given nodes directly: a quoted call is the
// user's own, and COUNTIF modifiers have no Vertica COUNT form. Vertica read
// for other dialects through the public transpile entry is the cases of
// tests/data/cases/normalization_vertica_reads.txt.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/vertica.h"
#include "passes/registry.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
// A call whose name is a quoted identifier is the user's own function.
TEST(VerticaRead, QuotedCallIsKept) {
  ast::Function f = make_function("ZEROIFNULL", make_expression_list(make_column("x")));
  f.quoted = true;
  auto r = normalize_vertica_source_node(Expression::make<Kind::Function>(std::move(f)), D::DuckDB);
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r->is(Kind::Function));
  EXPECT_TRUE(r->get<Kind::Function>().quoted);
}

// COUNTIF modifiers (here IGNORE NULLS, which BigQuery text cannot carry
// on COUNTIF) have no Vertica COUNT form.
TEST(VerticaRead, CountIfModifiersAreRefused) {
  const PassRow* row = nullptr;
  for (const PassRow* r : pass_rows()) {
    if (r->name == "rewrite_countif_for_vertica") row = r;
  }
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->node, nullptr);
  const StatementContext context{dialect_of_type(D::BigQuery), dialect_of_type(D::Vertica),
                                 TranspileOptions{}};
  ast::AggFunc agg;
  agg.this_ = make_column("x");
  agg.ignore_nulls = true;
  auto r = row->node(Expression::make<Kind::CountIf>(std::move(agg)), context);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(), "Unsupported: COUNTIF modifiers is not supported in vertica");
}

}  // namespace
}  // namespace tarnwick
