#include "tokens/token_buffer.h"

#include <cstddef>
#include <utility>

#include "thread_list.h"

namespace tarnwick {

namespace {
// A list that grew past this many tokens (about 160 KiB) is not kept.
constexpr std::size_t kKeptTokens = 4096;

struct TokenListTag {};
using TokenList = ThreadList<TokenListTag, Token, kKeptTokens>;
}  // namespace

std::vector<Token> take_token_buffer() { return TokenList::take(); }

void give_back_token_buffer(std::vector<Token>&& tokens) noexcept { TokenList::give_back(std::move(tokens)); }

}  // namespace tarnwick
