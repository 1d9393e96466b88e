#include "tokens/token_buffer.h"

#include <cstddef>
#include <utility>

namespace tarnwick {

namespace {
// A list that grew past this many tokens (about 160 KiB) is not kept, so
// that one large input is not held by the thread for good.
constexpr std::size_t kKeptTokens = 4096;

std::vector<Token>& thread_token_buffer() {
  thread_local std::vector<Token> buffer;
  return buffer;
}
}  // namespace

std::vector<Token> take_token_buffer() { return std::exchange(thread_token_buffer(), {}); }

void give_back_token_buffer(std::vector<Token>&& tokens) noexcept {
  if (tokens.capacity() > kKeptTokens) {
    std::vector<Token>().swap(tokens);
    return;
  }
  std::vector<Token>& buffer = thread_token_buffer();
  if (tokens.capacity() <= buffer.capacity()) return;
  tokens.clear();
  buffer = std::move(tokens);
}

}  // namespace tarnwick
