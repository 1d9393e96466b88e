// The per-parse state that parses reuse or keep inside the parser: the
// thread's copy of the SQL text, the parser's own guard state, the thread's
// pending list of the tree-size walk. Reuse must never leak one parse's text
// or counts into the next. The in-place parts of dotted names, as read, are
// cases of tests/data/cases/parser_projection_items.txt.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ast_json/json_value.h"
#include "ast_json/writer.h"
#include "expressions/expression.h"
#include "parser/core/parser.h"
#include "parser/core/source_text.h"
#include "parser/parse.h"
#include "support/support.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

using namespace test_support;

// The plain data of every tree of `sql` (spans included), or its error.
std::string trees_of(const std::string& sql, D dialect = D::Generic) {
  auto r = parse_sql(sql, dialect);
  if (!r.ok()) return "error: " + describe(r.error());
  std::string out;
  for (const Expression& e : *r) {
    auto data = ast_json::serialize_expression(e);
    out += data.ok() ? data->dump() : "unwritable: " + describe(data.error());
    out += "\n";
  }
  return out;
}

std::uint64_t node_count(const std::string& sql) {
  auto r = parse_sql(sql, D::Generic, ComplexityGuardOptions::unlimited());
  EXPECT_TRUE(r.ok()) << sql;
  if (!r.ok()) return 0;
  std::vector<const Expression*> roots;
  for (const Expression& e : *r) roots.push_back(&e);
  return measure_ast(roots, false, 0, false, 0).nodes;
}

// Statements of very different lengths, so that each parse's copy of its
// text is shorter or longer than the one before it in the same buffer.
const std::vector<std::string>& mixed_statements() {
  static const std::vector<std::string> statements = [] {
    std::vector<std::string> s = {
        "SELECT a_rather_long_column_name_here, \"Quoted Name\" FROM some_schema.some_table_name WHERE x = "
        "'it''s'",
        "SELECT b",
        "SELECT 1; SELECT 'two'",
        "SELECT c FROM t AS alias_name_longer_than_fifteen ORDER BY c DESC",
    };
    std::string wide = "SELECT ";
    for (int i = 0; i < 12000; ++i) wide += (i ? ", col" : "col") + std::to_string(i);
    s.push_back(wide);  // over the text size a thread keeps between parses
    s.push_back("SELECT d FROM u");
    return s;
  }();
  return statements;
}

TEST(ParseSourceText, EachParseReadsItsOwnText) {
  std::vector<std::string> first;
  for (const std::string& sql : mixed_statements()) first.push_back(trees_of(sql));
  // The same statements again, in reverse order, after one another on this
  // thread: every tree comes out as it did the first time.
  for (std::size_t i = mixed_statements().size(); i-- > 0;) {
    EXPECT_EQ(trees_of(mixed_statements()[i]), first[i]) << mixed_statements()[i].substr(0, 60);
  }
  EXPECT_NE(first[1].find("\"b\""), std::string::npos) << first[1];
  EXPECT_EQ(first[1].find("a_rather_long"), std::string::npos);
}

TEST(ParseSourceText, ATextHeldWhileAnotherIsMadeGetsABufferOfItsOwn) {
  const std::string* reused = nullptr;
  {
    ParseSourceText outer("SELECT outer_text_that_is_long");
    ParseSourceText inner("SELECT inner");
    EXPECT_EQ(*outer.share(), "SELECT outer_text_that_is_long");
    EXPECT_EQ(*inner.share(), "SELECT inner");
    EXPECT_NE(outer.share().get(), inner.share().get());
    reused = outer.share().get();
  }
  ParseSourceText next("SELECT next");
  EXPECT_EQ(next.share().get(), reused) << "the thread's buffer is free again";
  EXPECT_EQ(*next.share(), "SELECT next");
}

TEST(ParseSourceText, ThreadsParseAtOnceWithoutSharingText) {
  std::vector<std::string> expected;
  for (const std::string& sql : mixed_statements()) expected.push_back(trees_of(sql));
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &expected, &mismatches] {
      for (int round = 0; round < 20; ++round) {
        for (std::size_t i = 0; i < mixed_statements().size(); ++i) {
          const std::size_t k = (i + static_cast<std::size_t>(t)) % mixed_statements().size();
          if (trees_of(mixed_statements()[k]) != expected[k]) ++mismatches[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(ParserGuardState, AMovedParserTakesItsOwnStateAlong) {
  Parser a = parser_of({tok(T::Var, "a")});
  auto held = a.enter_depth_guard(3);
  ASSERT_TRUE(held.ok());
  held->release();
  Parser b = std::move(a);
  auto step = b.enter_depth_guard(3);
  ASSERT_TRUE(step.ok());
  EXPECT_EQ(b.guard_state->depth, 3u);
  Parser other = parser_of({tok(T::Var, "y")});
  EXPECT_NE(other.guard_state.get(), b.guard_state.get());
  EXPECT_EQ(other.guard_state->depth, 0u);
}

TEST(ParserGuardState, ANestedParserCountsAgainstItsParent) {
  ComplexityGuardOptions limits;
  limits.max_parser_depth = 4;
  Parser parent = parser_of({tok(T::Var, "a")}, std::nullopt, limits);
  auto outer = parent.enter_depth_guard(3);
  ASSERT_TRUE(outer.ok());
  Parser nested = Parser::from_owned_tokens({tok(T::Var, "x", 5)}, parent.options, parent.guard_state);
  EXPECT_EQ(nested.guard_state.get(), parent.guard_state.get());
  {
    auto one = nested.enter_depth_guard(1);
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(parent.guard_state->depth, 4u);
  }
  EXPECT_EQ(parent.guard_state->depth, 3u);
  auto over = nested.enter_depth_guard(2);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().message, "E_GUARD_PARSER_DEPTH_EXCEEDED: value 5 exceeds configured limit 4");
  // The failure is the parent's too, at the nested parser's token.
  ASSERT_TRUE(parent.guard_failure_error());
  EXPECT_EQ(parent.guard_failure_error()->start, 5u);
}

// The walk that measures a tree reuses one list per thread: a walk that
// stopped early on a large tree must leave nothing behind for the next one.
TEST(AstBudget, AWalkStoppedEarlyLeavesNothingForTheNext) {
  const std::string small = "SELECT a, b FROM t WHERE c = 1";
  const std::uint64_t n = node_count(small);
  ASSERT_GT(n, 3u);
  const std::string& wide = mixed_statements()[4];
  for (int round = 0; round < 2; ++round) {
    ComplexityGuardOptions tight;
    tight.max_ast_nodes = 10;
    auto stopped = parse_sql(wide, D::Generic, tight);
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().message, "E_GUARD_AST_BUDGET_EXCEEDED: value 11 exceeds configured limit 10");

    ComplexityGuardOptions exact;
    exact.max_ast_nodes = n;
    EXPECT_TRUE(parse_sql(small, D::Generic, exact).ok());
    ComplexityGuardOptions one_less;
    one_less.max_ast_nodes = n - 1;
    auto over = parse_sql(small, D::Generic, one_less);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().message, "E_GUARD_AST_BUDGET_EXCEEDED: value " + std::to_string(n) +
                                        " exceeds configured limit " + std::to_string(n - 1));
  }
}

}  // namespace
}  // namespace tarnwick
