// The statement list a parse with facts in place takes from the thread and
// its caller hands back: it comes back empty with its room, a parse that
// takes it again holds its own statements only, a list taken while another
// is out has no room, and one that grew past the kept size is freed.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "parser/core/source_text.h"
#include "parser/parse.h"
#include "parser/statement_buffer.h"
#include "tokens/tokenizer.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

Result<std::vector<Expression>> parse_in_place(const std::string& sql, StatementFacts& facts) {
  const ComplexityGuardOptions limits;
  const ParseSourceText text(sql);
  auto tokens = tokenize_source(dialect_for_type(DialectType::Generic), text.share(), limits.max_tokens);
  if (!tokens.ok()) return std::move(tokens).pass_error();
  return parse_source_tokens(std::move(*tokens), DialectType::Generic, limits, facts);
}

TEST(StatementBuffer, AListGivenBackHoldsNoStatementOfTheLastParse) {
  StatementFacts facts;
  auto three = parse_in_place("SELECT 1; SELECT 2; SELECT 3", facts);
  ASSERT_TRUE(three.ok());
  ASSERT_EQ(three->size(), 3U);
  give_back_statement_buffer(std::move(*three));

  auto one = parse_in_place("SELECT 4", facts);
  ASSERT_TRUE(one.ok());
  ASSERT_EQ(one->size(), 1U) << "the statements of the list given back are gone";
  EXPECT_GE(one->capacity(), 3U) << "the list's room is reused";
  EXPECT_TRUE((*one)[0].is(Kind::Select));

  // A parse while that list is out takes one without room, and gives the
  // same statements.
  StatementFacts inner_facts;
  auto inner = parse_in_place("SELECT 5; SELECT 6", inner_facts);
  ASSERT_TRUE(inner.ok());
  EXPECT_EQ(inner->size(), 2U);
  give_back_statement_buffer(std::move(*inner));
  give_back_statement_buffer(std::move(*one));
  std::vector<Expression> kept = take_statement_buffer();
  EXPECT_TRUE(kept.empty());
  EXPECT_GE(kept.capacity(), 3U) << "the larger of two lists given back is kept";
  give_back_statement_buffer(std::move(kept));
}

TEST(StatementBuffer, AListPastTheKeptSizeIsFreed) {
  // Whatever the thread held goes first.
  std::vector<Expression> held = take_statement_buffer();
  std::vector<Expression> large;
  large.reserve(4096);
  large.emplace_back();
  give_back_statement_buffer(std::move(large));
  EXPECT_EQ(take_statement_buffer().capacity(), 0U);
  give_back_statement_buffer(std::move(held));
}

}  // namespace
}  // namespace tarnwick
