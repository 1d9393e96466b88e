// The statement list of a parse whose caller hands it back when done with
// the trees, so that each thread reuses its capacity.
#pragma once

#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// An empty statement list; it has the capacity of the last list the thread
// gave back (none when a list is already out, as in a parse inside a parse).
std::vector<Expression> take_statement_buffer();

// Clears `statements` (their trees go) and keeps its capacity for the
// thread's next parse that takes it (a list that grew past what ordinary
// texts hold is freed instead).
void give_back_statement_buffer(std::vector<Expression>&& statements) noexcept;

}  // namespace tarnwick
