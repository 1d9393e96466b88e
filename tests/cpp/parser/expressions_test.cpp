// The expression grammar beyond its trees: error positions, where comments
// are kept, the INTERVAL unit words and the depth guard. The expressions
// read from SQL text, each with its tree text, are the case file
// tests/data/cases/parser_expression_trees.txt.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialects/mod.h"
#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/expressions/expressions.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::parse_expr;
using test_support::tree_text;
using D = DialectType;

// ----------------------------------------------------------- statement level

TEST(ExpressionErrors, UnexpectedTokenIsPositionedAtThePlusSign) {
  // SELECT 1 + puts the plus sign at offset 9, counting from zero: SELECT fills 0 to 5, the digit
  // is at 7. Lines count from one and end is exclusive, so the one-character token spans 9 to 10.
  auto r = parse_sql("SELECT 1 +", D::Generic);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ErrorKind::Parse);
  EXPECT_EQ(r.error().line, 1u);
  EXPECT_EQ(r.error().start, 9u);
  EXPECT_EQ(r.error().end, 10u);
}

// --------------------------------------------------------- comment placement

TEST(ExpressionComments, BinaryAdditionCarriesTheTokenComments) {
  auto r = parse_expr("a /* l */ + /* o */ b /* t */");
  ASSERT_TRUE(r.ok()) << r.error().message;
  const auto* add = r->get_if<Kind::Add>();
  ASSERT_NE(add, nullptr) << tree_text(*r);
  EXPECT_EQ(add->left_comments.size(), 1u);
  EXPECT_EQ(add->operator_comments.size(), 1u);
  EXPECT_EQ(add->trailing_comments.size(), 1u);
  // The same text with * parses, but Mul leaves all three lists empty where Add fills one each;
  // the test pins that difference.
  auto m = parse_expr("a /* l */ * /* o */ b /* t */");
  ASSERT_TRUE(m.ok());
  const auto* mul = m->get_if<Kind::Mul>();
  ASSERT_NE(mul, nullptr);
  EXPECT_TRUE(mul->left_comments.empty() && mul->operator_comments.empty() && mul->trailing_comments.empty());
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

TEST(IntervalUnits, WordsAndPlurals) {
  struct Word {
    const char* word;
    std::optional<ast::IntervalUnit> unit;
    bool plural;
  };
  // M alone names no unit although S does, MS ends in S without being plural, and the padded day
  // shows that surrounding blanks are ignored.
  const Word words[] = {
      {"MS", ast::IntervalUnit::Millisecond, false},
      {"M", std::nullopt, false},
      {"mins", ast::IntervalUnit::Minute, true},
      {"NANOSECONDS", ast::IntervalUnit::Nanosecond, true},
      {"MILLISECON", ast::IntervalUnit::Millisecond, false},
      {" day ", ast::IntervalUnit::Day, false},
      {"DAYS", ast::IntervalUnit::Day, true},
      {"qtrs", ast::IntervalUnit::Quarter, true},
      {"YYYY", ast::IntervalUnit::Year, false},
      {"", std::nullopt, false},
      {"S", ast::IntervalUnit::Second, false},
      {"FOO", std::nullopt, false},
  };
  for (const Word& w : words) {
    EXPECT_EQ(parse_interval_unit_name(w.word), w.unit) << w.word;
    EXPECT_EQ(is_plural_interval_unit_word(w.word), w.plural) << w.word;
  }
}

TEST(IntervalUnits, ChainLongerThanTheDepthAllowanceFailsWithTheGuardError) {
  std::string sql = "INTERVAL '1' DAY";
  // Each added term leaves out the INTERVAL keyword, so one interval is followed by 40 bare ones,
  // twice the allowance of 20 set below.
  for (int i = 0; i < 40; ++i) sql += " + '1' DAY";
  ComplexityGuardOptions limits;
  limits.max_parser_depth = 20;
  auto r = parse_expr(sql, D::Generic, limits);
  ASSERT_FALSE(r.ok());
  // Searching backwards from index 0 can match only at the very start, so 0 means the message
  // begins with the guard code.
  EXPECT_EQ(r.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u) << r.error().message;
  // The same text parses under the default limits, which shows that the failure above comes from
  // the lowered depth and not from the syntax.
  EXPECT_TRUE(parse_expr(sql, D::Generic).ok());
}

}  // namespace
}  // namespace tarnwick
