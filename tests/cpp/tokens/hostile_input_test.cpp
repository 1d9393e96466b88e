// Inputs built to make the tokenizer work hard: dollar-quote tags that never
// close, and inputs far over the token budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dialects/mod.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {
namespace {

using T = TokenType;
using D = DialectType;

void expect_same_token(const Token& a, const Token& b, const std::string& where) {
  EXPECT_EQ(a.token_type, b.token_type) << where;
  EXPECT_EQ(a.text(), b.text()) << where;
  EXPECT_EQ(a.span, b.span) << where;
  EXPECT_EQ(a.comments(), b.comments()) << where;
  EXPECT_EQ(a.trailing_comments(), b.trailing_comments()) << where;
}

// The dollar forms the scanner recognised: (type, text) per token.
std::vector<std::pair<TokenType, std::string>> kinds_and_texts(D dialect, const std::string& sql) {
  auto r = tokenize_sql(dialect_for_type(dialect), sql);
  EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? "" : r.error().to_string());
  std::vector<std::pair<TokenType, std::string>> out;
  if (r.ok()) {
    for (const Token& t : *r) out.emplace_back(t.token_type, std::string(t.text()));
  }
  return out;
}

std::string dollar(std::string_view tag, std::string_view body) {
  std::string s(tag);
  s.push_back('\0');
  s += body;
  return s;
}

// The closing delimiter is found by tag, wherever it stands; tags that only
// share a prefix, or that overlap an earlier `$`, do not close the string.
TEST(DollarTags, ClosingDelimiterByTag) {
  struct Case {
    const char* name;
    std::string sql;
    std::vector<std::pair<TokenType, std::string>> expected;
  };
  const std::vector<Case> cases = {
      {"plain", "$a$x$a$", {{T::DollarString, dollar("a", "x")}}},
      {"longer tag is not the close", "$a$ $ab$ $a$", {{T::DollarString, dollar("a", " $ab$ ")}}},
      {"prefix tag is not the close", "$ab$ $a$ $ab$", {{T::DollarString, dollar("ab", " $a$ ")}}},
      {"close inside a word", "$q$x$q$y", {{T::DollarString, dollar("q", "x")}, {T::Var, "y"}}},
      {"shared dollar does not close", "$a$a$ $a$", {{T::DollarString, dollar("a", "a$ ")}}},
      {"first of two closes", "$t$1$t$2", {{T::DollarString, dollar("t", "1")}, {T::Number, "2"}}},
      {"second string reuses the tag",
       "$t$1$t$ $t$2$t$",
       {{T::DollarString, dollar("t", "1")}, {T::DollarString, dollar("t", "2")}}},
      {"untagged inside tagged", "$f$ $$ x $$ $f$", {{T::DollarString, dollar("f", " $$ x $$ ")}}},
      {"non-ASCII tag", "$é$x$e$y$é$", {{T::DollarString, dollar("é", "x$e$y")}}},
      {"digits in the tag", "$a1$x$a1$", {{T::DollarString, dollar("a1", "x")}}},
      {"unclosed tag then closed one", "$a$ $b$x$b$", {{T::DollarString, dollar("b", "x")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = kinds_and_texts(D::PostgreSQL, c.sql);
    // Leading unclosed tags leave other tokens in front; compare the tail.
    ASSERT_GE(got.size(), c.expected.size());
    std::vector<std::pair<TokenType, std::string>> tail(
        got.end() - static_cast<std::ptrdiff_t>(c.expected.size()), got.end());
    EXPECT_EQ(tail, c.expected);
  }
}

// A long run of distinct tags that never close: every tag is tried and
// given up, and the tokens are those of the same text one tag at a time.
TEST(DollarTags, ManyUnclosedTagsTokenizeLikeOne) {
  for (D dialect : {D::PostgreSQL, D::ClickHouse, D::Generic}) {
    std::string sql = "SELECT";
    for (int i = 0; i < 2000; ++i) sql += " $a" + std::to_string(i) + "$";
    auto whole = tokenize_sql(dialect_for_type(dialect), sql);
    auto one = tokenize_sql(dialect_for_type(dialect), "SELECT $a0$");
    ASSERT_EQ(whole.ok(), one.ok());
    if (!whole.ok()) continue;
    ASSERT_FALSE(whole->empty());
    const std::size_t per_tag = one->size() - 1;
    EXPECT_EQ(whole->size(), 1 + 2000 * per_tag);
    for (std::size_t k = 1; k <= per_tag; ++k) EXPECT_EQ((*whole)[k].token_type, (*one)[k].token_type);
    // The last tag closes nothing either, and a final close of the first
    // tag now makes one string of everything in between.
    auto closed = tokenize_sql(dialect_for_type(dialect), sql + " $a0$");
    ASSERT_TRUE(closed.ok());
    if (dialect != D::Generic) {
      EXPECT_EQ(closed->size(), 2u);
      EXPECT_EQ(closed->back().token_type, T::DollarString);
    }
  }
}

// ------------------------------------------------------------ token budget

struct BudgetCase {
  const char* name;
  D dialect;
  std::string sql;
  std::uint64_t budget;
};

std::string repeat(std::string_view piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

// With a budget the list keeps the first budget + 1 tokens and the most
// recent ones, and stops growing with the input; the summary is that of the
// whole input.
TEST(TokenBudget, ListStopsGrowingPastTheBudget) {
  const std::vector<BudgetCase> cases = {
      {"commas", D::Generic, repeat(",", 100000), 10},
      {"words and comments", D::Generic, repeat("a /* c */ b -- d\n", 5000), 100},
      {"nesting", D::Generic, repeat("f(", 3000) + repeat(")", 3000), 50},
      {"non-ASCII", D::PostgreSQL, repeat("é, 'ü' ", 4000), 7},
      {"raw data at the end", D::ClickHouse, repeat("x ", 3000) + "INSERT INTO t FORMAT CSV\n1,2\n3\n", 20},
      {"budget zero", D::Generic, repeat("a ", 1000), 0},
  };
  for (const BudgetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Dialect d = dialect_for_type(c.dialect);
    auto full = tokenize_source(d, std::make_shared<const std::string>(c.sql));
    auto cut = tokenize_source(d, std::make_shared<const std::string>(c.sql), c.budget);
    ASSERT_TRUE(full.ok() && cut.ok());
    ASSERT_GT(full->tokens.size(), c.budget + 200);
    EXPECT_EQ(cut->summary, full->summary);
    EXPECT_LE(cut->tokens.size(), c.budget + 1 + 2 * 64);
    for (std::size_t i = 0; i <= c.budget; ++i) {
      expect_same_token(cut->tokens[i], full->tokens[i], "head #" + std::to_string(i));
    }
    for (std::size_t k = 1; k <= 32; ++k) {
      expect_same_token(cut->tokens[cut->tokens.size() - k], full->tokens[full->tokens.size() - k],
                        "tail -" + std::to_string(k));
    }
  }
  // Within the budget nothing changes.
  const std::string sql = repeat("a, ", 100);
  auto full = tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>(sql));
  auto within = tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>(sql), 200);
  ASSERT_TRUE(full.ok() && within.ok());
  EXPECT_EQ(within->tokens.size(), full->tokens.size());
}

// The scan still reads the whole input, so an error after the budget is
// still reported.
TEST(TokenBudget, ErrorsPastTheBudgetAreStillFound) {
  const std::string sql = repeat("a ", 1000) + "'open";
  auto r = tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>(sql), 5);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "Unterminated string");
  EXPECT_EQ(r.error().start, 2000u);
}

// The parser cuts the list at the first end-of-input token and reports a
// token after it before the budget; that pair survives the cut.
TEST(TokenBudget, EndOfInputTokenAndItsFollowerAreKept) {
  TokenizerSettings settings = *dialect_for_type(D::Generic).tokenizer_settings;
  settings.keywords.insert("STOP", TokenType::Eof);
  const std::string sql = repeat("a ", 500) + "STOP b " + repeat("c ", 500) + "STOP d";
  auto full = tokenize_source(settings, std::make_shared<const std::string>(sql));
  auto cut = tokenize_source(settings, std::make_shared<const std::string>(sql), 3);
  ASSERT_TRUE(full.ok() && cut.ok());
  auto first_eof = [](const std::vector<Token>& ts) {
    return std::find_if(ts.begin(), ts.end(), [](const Token& t) { return t.token_type == TokenType::Eof; });
  };
  auto f = first_eof(full->tokens);
  auto c = first_eof(cut->tokens);
  ASSERT_NE(c, cut->tokens.end());
  ASSERT_NE(c + 1, cut->tokens.end());
  expect_same_token(*c, *f, "eof");
  expect_same_token(*(c + 1), *(f + 1), "after eof");
  EXPECT_EQ(cut->summary, full->summary);
  EXPECT_LE(cut->tokens.size(), 3u + 1 + 2 + 2 * 64);
}

// The owned-token road under a budget (the tokenize entry): the budget
// error names the count of all tokens at the first token over the budget,
// a tokenizing error later in the text still comes first, and a list within
// the budget is the whole list.
TEST(TokenBudget, OwnedTokensWithinABudget) {
  const Dialect d = dialect_for_type(D::Generic);
  const std::string sql = repeat("a ", 1000);
  auto over = tokenize_sql_within(*d.tokenizer_settings, sql, 10);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().message, "E_GUARD_TOKEN_BUDGET_EXCEEDED: value 1000 exceeds configured limit 10");
  EXPECT_TRUE(over.error().is_guard_failure());
  EXPECT_EQ(over.error().start, 20u);  // the eleventh token
  auto late = tokenize_sql_within(*d.tokenizer_settings, sql + "'open", 10);
  ASSERT_FALSE(late.ok());
  EXPECT_EQ(late.error().message, "Unterminated string");
  auto within = tokenize_sql_within(*d.tokenizer_settings, sql, 1000);
  auto whole = tokenize_sql(d, sql);
  ASSERT_TRUE(within.ok() && whole.ok());
  ASSERT_EQ(within->size(), whole->size());
  for (std::size_t i = 0; i < whole->size(); ++i) expect_same_token((*within)[i], (*whole)[i], "token");
}

}  // namespace
}  // namespace tarnwick
