// Function calls read from hand-made tokens. The calls read from SQL text,
// each with its tree text, are the case file
// tests/data/cases/parser_function_trees.txt.
#include <gtest/gtest.h>

#include "dialect_type.h"
#include "parser/core/parser.h"
#include "parser/expressions/expressions.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;

// WITHIN GROUP written with words that reach the generic call as names (not
// keyword tokens), followed by FILTER: the filter wraps the WITHIN GROUP
// call; no synthetic function name stands for it, so a user's own function
// can never be taken for one.
TEST(WithinGroupWords, FilterWrapsTheWithinGroupCall) {
  using test_support::tok;
  using T = TokenType;
  Parser p = test_support::parser_of(
      {tok(T::Var, "PERCENTILE_CONT"), tok(T::LParen, "("), tok(T::Number, "0.5"), tok(T::RParen, ")"),
       tok(T::Var, "WITHIN"), tok(T::Var, "GROUP"), tok(T::LParen, "("), tok(T::Order, "ORDER"),
       tok(T::By, "BY"), tok(T::Var, "x"), tok(T::RParen, ")"), tok(T::Filter, "FILTER"), tok(T::LParen, "("),
       tok(T::Where, "WHERE"), tok(T::Var, "c"), tok(T::RParen, ")")},
      D::Generic);
  auto r = parse_expression(p);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_EQ(test_support::tree_text(*r),
            "Filter(WithinGroup(AggregateFunction(name=\"PERCENTILE_CONT\", args=[0.5]), order_by=[{x}]), "
            "expression=c)");
  EXPECT_TRUE(p.at_end());
}

}  // namespace
}  // namespace tarnwick
