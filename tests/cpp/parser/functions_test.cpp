// Function calls read from hand-made tokens. The calls read from SQL text,
// each with its tree text, are the case file
// tests/data/cases/parser_function_trees.txt.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dialect_type.h"
#include "expressions/nodes/queries.h"
#include "parser/core/parser.h"
#include "parser/expressions/expressions.h"
#include "parser/parse.h"
#include "support/support.h"
#include "text.h"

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

// The names that are calls without parentheses, in either case, are read
// as no column; a name of the same first letter and length as one of them
// stays a column (the look-up is passed over for most names by their first
// letter and length alone).
TEST(NoParenCalls, TheListedNamesAreCallsAndTheirNearNamesColumns) {
  const std::string_view calls[] = {
      "CURRENT_DATE", "CURRENT_TIME",   "CURRENT_TIMESTAMP", "CURRENT_DATETIME", "CURRENT_USER",
      "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_CATALOG",   "LOCALTIME",        "LOCALTIMESTAMP",
      "SYSTIMESTAMP", "GETDATE",        "SYSDATE",           "SYSDATETIME",      "NOW",
      "UTC_DATE",     "UTC_TIME",       "UTC_TIMESTAMP",     "SESSION_USER",     "SYSTEM_USER",
      "PI",           "CURDATE",
  };
  const std::string_view columns[] = {"NOX", "PX", "SYSDATF", "CURRENT_DATX", "UTC_DATX", "GETDATF", "PIE"};
  const auto first_item = [](std::string_view name) {
    auto r = parse_one_sql("SELECT " + std::string(name), DialectType::Generic);
    EXPECT_TRUE(r.ok()) << name << ": " << r.error().to_string();
    if (!r.ok() || !r->is(Kind::Select)) return Kind::Null;
    return r->get<Kind::Select>().expressions.at(0).kind();
  };
  for (std::string_view name : calls) {
    EXPECT_NE(first_item(name), Kind::Column) << name;
    EXPECT_NE(first_item(ascii_lower(name)), Kind::Column) << name;
  }
  for (std::string_view name : columns) EXPECT_EQ(first_item(name), Kind::Column) << name;
}

}  // namespace
}  // namespace tarnwick
