// A set of node kinds as bits: built at compile time for the checks and
// pass rows that answer by kind, and gathered at run time for the kinds a
// statement holds, so that a pass can be skipped when the statement holds
// none of the kinds it touches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "expressions/kinds.h"

namespace tarnwick {

class KindSet {
 public:
  constexpr KindSet() = default;
  constexpr KindSet(std::initializer_list<Kind> kinds) {
    for (Kind k : kinds) add(k);
  }

  constexpr void add(Kind k) {
    const auto i = static_cast<std::size_t>(k);
    words_[i / 64] |= std::uint64_t{1} << (i % 64);
  }
  constexpr bool has(Kind k) const {
    const auto i = static_cast<std::size_t>(k);
    return (words_[i / 64] >> (i % 64)) & 1U;
  }
  constexpr bool empty() const {
    for (std::uint64_t w : words_) {
      if (w) return false;
    }
    return true;
  }
  constexpr bool intersects(const KindSet& o) const {
    for (std::size_t i = 0; i < kWords; ++i) {
      if (words_[i] & o.words_[i]) return true;
    }
    return false;
  }
  constexpr KindSet operator|(const KindSet& o) const {
    KindSet out;
    for (std::size_t i = 0; i < kWords; ++i) out.words_[i] = words_[i] | o.words_[i];
    return out;
  }
  constexpr bool operator==(const KindSet&) const = default;

  // The set as words of 64 kinds each, kind `i` at bit `i % 64` of word
  // `i / 64`: a test that reads a few words of a set reads them here.
  static constexpr std::size_t kWords = (kKindCount + 63) / 64;
  constexpr std::uint64_t word(std::size_t i) const { return words_[i]; }

 private:
  std::array<std::uint64_t, kWords> words_{};
};

}  // namespace tarnwick
