// The token list of the parser road, whose capacity each thread reuses.
#pragma once

#include <vector>

#include "tokens/token.h"

namespace tarnwick {

// An empty token list; it has the capacity of the last list the thread gave
// back (none when a list is already out, as in a parse inside a parse).
std::vector<Token> take_token_buffer();

// Clears `tokens` and keeps its capacity for the thread's next parse (a list
// that grew past what ordinary statements need is freed instead).
void give_back_token_buffer(std::vector<Token>&& tokens) noexcept;

}  // namespace tarnwick
