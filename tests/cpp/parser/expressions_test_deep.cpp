// Deep and broken input never crashes the expression grammar, and the
// mended forms keep what the input says.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dialects/mod.h"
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

bool is_guard_error(const Error& e) { return e.message.rfind("E_GUARD_", 0) == 0; }

// ----------------------------------------------------------- deep input

TEST(ExpressionDepth, HundredThousandTermSumIsALeftDeepChain) {
  std::string sql = "1";
  for (int i = 1; i < 100000; ++i) sql += "+1";
  auto r = parse_expr(sql, D::Generic, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(r.ok()) << r.error().message;
  std::size_t adds = 0;
  const Expression* e = &*r;
  while (const auto* add = e->get_if<Kind::Add>()) {
    ++adds;
    e = &add->left;
  }
  EXPECT_EQ(adds, 99999u);
  // Through the statement entry with the default limits the tree budget
  // answers; either way there is no crash.
  auto s = parse_sql("SELECT " + sql, D::Generic);
  if (!s.ok()) {
    EXPECT_TRUE(is_guard_error(s.error())) << s.error().message;
  }
}

// The parser looks at the stack's room only every few levels of its
// recursion: a nest of thousands of levels still parses on a thread whose
// stack is below the room a check leaves, whether each level is one guarded
// step (parentheses) or several (scalar subqueries).
TEST(ExpressionDepth, DeepNestsParseOnASmallStack) {
  constexpr int kLevels = 3000;
  std::string parens = "SELECT ";
  std::string subqueries = "SELECT ";
  for (int i = 0; i < kLevels; ++i) {
    parens += "(";
    subqueries += "(SELECT ";
  }
  parens += "1";
  subqueries += "1";
  for (int i = 0; i < kLevels; ++i) {
    parens += ")";
    subqueries += ")";
  }
  for (const std::string* sql : {&parens, &subqueries}) {
    bool parsed = false;
    test_support::run_on_small_stack(
        [&] { parsed = parse_sql(*sql, D::Generic, ComplexityGuardOptions::unlimited()).ok(); });
    EXPECT_TRUE(parsed) << sql->substr(0, 40);
  }
}

TEST(ExpressionDepth, HundredThousandUnaryMinusSigns) {
  std::string sql;
  for (int i = 0; i < 100000; ++i) sql += "- ";
  sql += "1";
  auto limited = parse_sql("SELECT " + sql, D::Generic);
  ASSERT_FALSE(limited.ok());
  EXPECT_EQ(limited.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u) << limited.error().message;

  auto r = parse_expr(sql, D::Generic, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(r.ok()) << r.error().message;
  std::size_t negs = 0;
  const Expression* e = &*r;
  while (const auto* neg = e->get_if<Kind::Neg>()) {
    ++negs;
    e = &neg->this_;
  }
  EXPECT_EQ(negs, 100000u);
  EXPECT_EQ(tree_text(*e), "1");
}

TEST(ExpressionDepth, HundredThousandPrefixNots) {
  std::string sql;
  for (int i = 0; i < 100000; ++i) sql += "NOT ";
  sql += "a";
  auto limited = parse_sql("SELECT " + sql, D::Generic);
  ASSERT_FALSE(limited.ok());
  EXPECT_EQ(limited.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u) << limited.error().message;
  auto r = parse_expr(sql, D::Generic, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(r.ok()) << r.error().message;
}

TEST(ExpressionDepth, DepthErrorIsThePrefixRunAtTheLimit) {
  ComplexityGuardOptions limits;
  limits.max_parser_depth = 10;
  auto ok = parse_expr("- - - - - 1", D::Generic, limits);
  EXPECT_TRUE(ok.ok());
  auto deep = parse_expr("- - - - - - - - - - - - 1", D::Generic, limits);
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u) << deep.error().message;
}

// Every prefix of a valid CASE / CAST expression either parses or fails
// with a parse error; none crashes or reports an internal fault.
TEST(ExpressionDepth, UnterminatedCaseAndCastAtEveryCutPoint) {
  const std::string_view texts[] = {
      "CASE WHEN a = 1 THEN CAST(b AS DECIMAL(10, 2)) WHEN b IN (1, 2) THEN -c ELSE CAST(c AS INT) END",
      "CASE x WHEN 1 THEN 'a' ELSE CASE WHEN y THEN 2 END END",
      "CAST(CAST(x AS INT) AS VARCHAR(10) FORMAT 'x')",
      "TRY_CAST(a + 1 AS BIGINT)",
      "CAST(x AS INT DEFAULT 0 ON CONVERSION ERROR)",
  };
  for (DialectType d : {D::Generic, D::PostgreSQL, D::TSQL, D::Snowflake, D::BigQuery}) {
    for (std::string_view text : texts) {
      auto full = parse_sql("SELECT " + std::string(text), d);
      EXPECT_TRUE(full.ok()) << dialect_name(d) << ": " << text << ": " << full.error().message;
      for (std::size_t cut = 4; cut < text.size(); ++cut) {
        const std::string sql = "SELECT " + std::string(text.substr(0, cut));
        auto r = parse_sql(sql, d);
        if (r.ok()) continue;  // a prefix may be a complete expression of its own
        EXPECT_TRUE(r.error().kind == ErrorKind::Parse || r.error().kind == ErrorKind::Tokenize)
            << dialect_name(d) << ": " << sql << ": " << r.error().message;
      }
      // Cut at a token boundary inside the form: always an error.
      const std::string open = "SELECT " + std::string(text.substr(0, text.size() - 1));
      EXPECT_FALSE(parse_sql(open, d).ok()) << dialect_name(d) << ": " << open;
    }
  }
}

// --------------------------------------------------------- mended forms

// Runs `fn` on a parser over `sql` and gives the result and the cursor.
template <class F>
auto with_parser(std::string_view sql, DialectType d, F fn) {
  SharedText source = std::make_shared<const std::string>(sql);
  auto tokens = tokenize_source(dialect_for_type(d), source);
  EXPECT_TRUE(tokens.ok());
  Parser p(std::move(tokens->tokens), std::move(tokens->summary), ParserOptions{ComplexityGuardOptions{}, d},
           source);
  auto result = fn(p);
  return std::make_pair(std::move(result), p.position);
}

std::string bracket_text(std::string_view sql, DialectType d = D::Generic) {
  auto [r, pos] = with_parser(sql, d, [](Parser& p) { return parse_bracket(p); });
  if (!r.ok()) return "error: " + r.error().message;
  if (!*r) return "nothing";
  return tree_text(**r);
}

TEST(ExpressionMends, SliceKeepsItsStart) {
  // A number before the colon is no element name: the slice keeps it.
  EXPECT_EQ(bracket_text("[1:2]"), "Array(expressions=[Slice(1, expression=2)])");
  EXPECT_EQ(bracket_text("[1:2:3]"), "Array(expressions=[Slice(1, expression=2, step=3)])");
  EXPECT_EQ(bracket_text("[:]"), "Array(expressions=[Slice])");
  EXPECT_EQ(bracket_text("[::2]"), "Array(expressions=[Slice(step=2)])");
  EXPECT_EQ(bracket_text("[:-:2]"), "Array(expressions=[Slice(expression=Neg(1), step=2)])");
  EXPECT_EQ(bracket_text("[a:]"), "Array(expressions=[Slice(a)])");
  EXPECT_EQ(bracket_text("[]"), "Array");
  EXPECT_EQ(bracket_text("[1, 2, ]"), "Array(expressions=[1, 2])");
  EXPECT_EQ(bracket_text("{}"), "Struct");
  EXPECT_EQ(bracket_text("{'a': 1}"),
            "Struct(fields=[(, NamedArgument(name=a, value=1, separator=DArrow))])");
  EXPECT_EQ(bracket_text("{'a' => 1}"),
            "Struct(fields=[(, NamedArgument(name=a, value=1, separator=DArrow))])");
  EXPECT_EQ(bracket_text("[x FOR x, i IN xs IF i > 1]"),
            "Comprehension(x, expression=x, position=i, iterator=xs, condition=Gt(left=i, right=1))");
  EXPECT_EQ(bracket_text("[x FOR x ON xs]"), "error: Expected IN in comprehension");
  EXPECT_EQ(bracket_text("x"), "nothing");
}

TEST(ExpressionMends, SubscriptInVertica) {
  auto [e, pos] = with_parser("x", D::Vertica, [](Parser& p) {
    return make_subscript(p, test_support::parse_expr("a").value(), test_support::parse_expr("1").value());
  });
  (void)pos;
  EXPECT_EQ(tree_text(e), "Vertica(ArrayAccess(a, indices=[1]))");
}

TEST(ExpressionMends, NotWithoutAFormIsLeftForTheCaller) {
  auto [r, pos] = with_parser("a NOT FROM t", D::Generic, [](Parser& p) { return parse_expression(p); });
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(tree_text(*r), "a");
  EXPECT_EQ(pos, 1u);  // on NOT
}

TEST(ExpressionMends, IfWithoutThenKeepsTheKeyword) {
  auto [r, pos] = with_parser("IF c", D::Generic, [](Parser& p) { return parse_expression(p); });
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(tree_text(*r), "IF");  // the keyword read as a name, c left for the caller
  EXPECT_EQ(pos, 1u);
}

TEST(ExpressionMends, ABrokenArgumentIsAnErrorNotAMissingArgument) {
  for (const char* sql : {"SELECT f(1 +)", "SELECT f(a, 1 +)", "SELECT f(x IN)"}) {
    auto r = parse_sql(sql, D::Generic);
    ASSERT_FALSE(r.ok()) << sql;
    EXPECT_EQ(r.error().message, "Unexpected token: RParen") << sql;
  }
  auto empty = parse_sql("SELECT f()", D::Generic);
  ASSERT_TRUE(empty.ok());
}

}  // namespace
}  // namespace tarnwick
