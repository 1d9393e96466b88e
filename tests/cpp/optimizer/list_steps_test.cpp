// The in-order maps that carry an optimizer rewrite into joins and pairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "optimizer/list_steps.h"
#include "parser/parse.h"
#include "transforms/helper_render.h"

namespace tarnwick {
namespace {

using testing_render::render;

// Runs the list rewriting helpers with a visible marker and renders the results, so the text shows
// which expressions were handed to the callback. This callback wraps its argument in a call named
// R: a rewritten x renders as R(x), and an untouched one stays x. Joins and pairs come from parsed
// SQL, except for fields that are filled in by hand.
Expression mark(Expression e) {
  ast::Function f;
  f.name = "R";
  f.args.push_back(std::move(e));
  return Expression::make<Kind::Function>(std::move(f));
}

std::vector<ast::Join> joins_of(const char* sql) {
  auto r = parse_sql(sql, DialectType::DuckDB);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? (*r)[0].get<Kind::Select>().joins : std::vector<ast::Join>{};
}

TEST(OptimizerListSteps, JoinsKeepUnnamedFields) {
  auto input = joins_of("SELECT 1 FROM a JOIN b ON x CROSS JOIN c");
  ast::Join asof;
  asof.kind = ast::JoinKind::AsOf;
  // This join is put together from copies of parsed parts, so the fields that the helper must
  // leave alone hold real expressions. The reads from input come before the push_back and the move
  // below.
  asof.this_ = input.at(1).this_;
  asof.match_condition = input.at(0).on;
  asof.pivots.push_back(*input.at(0).on);
  input.push_back(std::move(asof));
  auto joins = rewrite_join_conditions(std::move(input), mark);
  ASSERT_EQ(joins.size(), 3u);
  EXPECT_EQ(render(joins[0].this_), "R(<Table>)");
  EXPECT_EQ(render(*joins[0].on), "R(x)");
  EXPECT_EQ(render(joins[1].this_), "R(<Table>)");
  // A cross join has no ON condition, and the rewrite must not invent one.
  EXPECT_FALSE(joins[1].on.has_value());
  EXPECT_EQ(render(*joins[2].match_condition), "x");
  EXPECT_EQ(render(joins[2].pivots.at(0)), "x");

  // This variant leaves ON alone, where the one above rewrites both the table and ON.
  auto tables = rewrite_join_tables(joins_of("SELECT 1 FROM a JOIN b ON x"), mark);
  EXPECT_EQ(render(*tables.at(0).on), "x");
  EXPECT_TRUE(rewrite_join_tables(std::vector<ast::Join>{}, mark).empty());
}

TEST(OptimizerListSteps, PairsAndCopies) {
  auto r = parse_sql("SELECT CASE WHEN a THEN b WHEN c THEN d END", DialectType::DuckDB);
  ASSERT_TRUE(r.ok());
  const auto& whens = (*r)[0].get<Kind::Select>().expressions.at(0).get<Kind::Case>().whens;
  const auto copies = rewrite_pair_copies(whens, mark);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(render(std::get<0>(copies[1])), "R(c)");
  EXPECT_EQ(render(std::get<1>(copies[1])), "R(d)");
  // The copying helpers work on copies, so the source list must still render without the marker.
  EXPECT_EQ(render(std::get<0>(whens[1])), "c");  // the input stays

  const std::vector<Expression> list = {std::get<0>(whens[0]), std::get<1>(whens[0])};
  const auto out = rewrite_copies(list, mark);
  EXPECT_EQ(render(out.at(0)), "R(a)");
  EXPECT_EQ(render(list.at(0)), "a");
}

}  // namespace
}  // namespace tarnwick
