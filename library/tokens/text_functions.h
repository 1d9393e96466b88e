// Small functions that turn tokens into texts.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "tokens/token.h"

namespace tarnwick {

// Appends the text of the parenthesised token group starting at
// `tokens[position]` and moves `position` past its closing parenthesis.
// Tokens are joined without spaces except after a comma; string tokens are
// re-quoted with their quotes doubled, so the copy means what the input
// meant. Does nothing unless the token at `position` is `(`; a missing
// closing parenthesis is supplied.
void copy_parenthesized_tokens(std::span<const Token> tokens, std::size_t& position, std::string& out);

}  // namespace tarnwick
