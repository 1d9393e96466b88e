/*
 * Copies one parenthesised token group into a string in a single forward walk, tracking how deeply
 * the parentheses nest.
 */
#include "tokens/text_functions.h"

#include <optional>

#include "text.h"
#include "tokens/token_type.h"

namespace tarnwick {

void copy_parenthesized_tokens(std::span<const Token> tokens, std::size_t& position, std::string& out) {
  if (position >= tokens.size() || tokens[position].token_type != TokenType::LParen) return;
  ++position;
  out.push_back('(');
  std::size_t depth = 1;
  std::optional<TokenType> previous;
  // An Eof token ends the group without being consumed, so position stays on it.
  while (position < tokens.size() && tokens[position].token_type != TokenType::Eof && depth > 0) {
    const Token& token = tokens[position++];
    if (token.token_type == TokenType::RParen) {
      // The outer closing parenthesis is consumed here but written after the loop, which also
      // covers a missing one.
      if (depth == 1) break;
      --depth;
    } else if (token.token_type == TokenType::LParen) {
      ++depth;
    }
    // Spacing waits for the next token: (a,b) becomes (a, b), while (a,) stays as it is.
    if (previous == TokenType::Comma) out.push_back(' ');
    if (token.token_type == TokenType::String) {
      // Re-quote with doubled quotes: the token holds the unquoted content.
      append_quoted_text(out, token.text(), '\'');
    } else {
      out += token.text();
    }
    previous = token.token_type;
  }
  out.push_back(')');
}

}  // namespace tarnwick
