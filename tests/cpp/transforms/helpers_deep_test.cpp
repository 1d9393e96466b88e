// The helpers that descend a tree handle very deep input: a right-nested
// arithmetic chain, nested derived tables and nested lateral subqueries.
#include <gtest/gtest.h>

#include <string>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/target/apply_checks.h"
#include "support/support.h"
#include "transforms/normalize_helpers.h"
#include "transforms/pass_steps.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

constexpr int kDepth = 50000;

Expression column(const char* name) {
  ast::Column c;
  c.name.name = name;
  return Expression::make<Kind::Column>(std::move(c));
}

// 1 + (1 + (... + UNNEST(a)))
Expression deep_unnest_sum() {
  Expression e = make_function_expression("UNNEST", {column("a")});
  for (int i = 0; i < kDepth; ++i) e = make_binary<Kind::Add>(make_number_literal("1"), std::move(e));
  return e;
}

// SELECT * FROM (SELECT * FROM (... (SELECT a) AS s ...) AS s) AS s, the
// innermost subquery LATERAL when asked.
Expression deep_derived_tables(bool lateral_inside) {
  ast::Select inner;
  inner.expressions.push_back(column("a"));
  return test_support::nest_in_derived_tables(Expression::make<Kind::Select>(std::move(inner)), kDepth,
                                              lateral_inside);
}

const Expression& innermost(const Expression& query) {
  const Expression* q = &query;
  while (const auto* s = q->get_if<Kind::Select>()) {
    if (!s->from) break;
    q = &s->from->expressions.at(0).get<Kind::Subquery>().this_;
  }
  return *q;
}

void run_deep_helpers() {
  const auto arg = find_unnest_argument(deep_unnest_sum());
  ASSERT_TRUE(arg.has_value());
  EXPECT_TRUE(arg->is(Kind::Column));

  EXPECT_TRUE(contains_lateral(deep_derived_tables(true)));
  EXPECT_FALSE(contains_lateral(deep_derived_tables(false)));

  auto tree = deep_derived_tables(false);
  alias_bare_columns_in_derived_tables(tree);
  EXPECT_TRUE(innermost(tree).get<Kind::Select>().expressions.at(0).is(Kind::Alias));
}

TEST(HelpersDeepInput, RunOnASmallStack) { test_support::run_on_small_stack(run_deep_helpers); }

}  // namespace
}  // namespace tarnwick
