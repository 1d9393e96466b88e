// Constant bitsets over the token types, for the parser's keyword tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "tokens/token_type.h"

namespace tarnwick {

class TokenSet {
 public:
  constexpr TokenSet() = default;
  constexpr TokenSet(std::initializer_list<TokenType> types) {
    for (TokenType t : types) add(t);
  }
  constexpr void add(TokenType t) {
    const auto i = static_cast<std::size_t>(t);
    bits_[i / 64] |= std::uint64_t{1} << (i % 64);
  }
  constexpr void remove(TokenType t) {
    const auto i = static_cast<std::size_t>(t);
    bits_[i / 64] &= ~(std::uint64_t{1} << (i % 64));
  }
  constexpr bool contains(TokenType t) const {
    const auto i = static_cast<std::size_t>(t);
    return i < kTokenTypeCount && ((bits_[i / 64] >> (i % 64)) & 1u) != 0;
  }
  constexpr std::size_t count() const {
    std::size_t n = 0;
    for (std::uint64_t w : bits_) {
      for (; w; w &= w - 1) ++n;
    }
    return n;
  }

 private:
  std::array<std::uint64_t, (kTokenTypeCount + 63) / 64> bits_{};
};

namespace token_sets {
// The keyword-as-name set (261 types).
const TokenSet& non_reserved();
// The non-reserved set without the 24 clause-starting keywords.
const TokenSet& identifier_like();
// The ClickHouse form: only 17 clause keywords removed.
const TokenSet& identifier_like_clickhouse();
// The 67 keyword types that may serve as one part of a dotted name.
const TokenSet& name_part_keywords();
// The keyword types that open a statement of a routine body (COMMIT, IF,
// SELECT ...), as the statement readers dispatch on them.
const TokenSet& statement_openers();
}  // namespace token_sets

}  // namespace tarnwick
