#include "tokens/token_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick {
namespace {

std::vector<Token> filled(std::size_t capacity, std::size_t count) {
  std::vector<Token> tokens;
  tokens.reserve(capacity);
  for (std::size_t i = 0; i < count; ++i) {
    tokens.push_back(
        Token::with_text(TokenType::Var, "a_name_longer_than_inline_" + std::to_string(i), Span{}));
  }
  return tokens;
}

// A list given back comes out empty with its capacity; only one is out at a
// time, so a parse inside a parse starts from an empty list.
TEST(TokenBuffer, GivesBackItsCapacityEmptyAndOnce) {
  give_back_token_buffer(filled(0, 0));
  (void)take_token_buffer();
  std::vector<Token> first = filled(64, 10);
  give_back_token_buffer(std::move(first));
  std::vector<Token> reused = take_token_buffer();
  EXPECT_TRUE(reused.empty());
  EXPECT_GE(reused.capacity(), 64u);
  EXPECT_EQ(take_token_buffer().capacity(), 0u);  // already out
  give_back_token_buffer(std::move(reused));
}

TEST(TokenBuffer, KeepsTheLargerListAndDropsHugeOnes) {
  (void)take_token_buffer();
  give_back_token_buffer(filled(128, 3));
  give_back_token_buffer(filled(32, 3));  // smaller: the kept one stays
  EXPECT_GE(take_token_buffer().capacity(), 128u);
  give_back_token_buffer(filled(1 << 16, 1));  // a large input is not held
  EXPECT_EQ(take_token_buffer().capacity(), 0u);
}

}  // namespace
}  // namespace tarnwick
