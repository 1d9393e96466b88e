#include "parser/statement_buffer.h"

#include <cstddef>
#include <utility>

namespace tarnwick {

namespace {
// A list that grew past this many statements is not kept, so that one long
// script is not held by the thread for good.
constexpr std::size_t kKeptStatements = 64;

std::vector<Expression>& thread_statement_buffer() {
  thread_local std::vector<Expression> buffer;
  return buffer;
}
}  // namespace

std::vector<Expression> take_statement_buffer() { return std::exchange(thread_statement_buffer(), {}); }

void give_back_statement_buffer(std::vector<Expression>&& statements) noexcept {
  statements.clear();
  if (statements.capacity() > kKeptStatements) {
    std::vector<Expression>().swap(statements);
    return;
  }
  std::vector<Expression>& buffer = thread_statement_buffer();
  if (statements.capacity() <= buffer.capacity()) return;
  buffer = std::move(statements);
}

}  // namespace tarnwick
