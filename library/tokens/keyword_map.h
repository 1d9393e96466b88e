// Word -> token kind map with allocation-free, ASCII case-insensitive lookup.
//
// Keys are stored upper-cased and zero-padded as 64-bit words in
// open-addressed tables at most a quarter full: words of up to 8 bytes (most
// SQL keywords) in a table of 16-byte slots, words of 9 to 32 bytes in a
// table of 40-byte slots, longer words in a side list. A lookup loads the
// probe as whole words, upper-cases eight bytes at a time, hashes with a
// multiplication and compares whole words: no per-byte loop, no string
// built, so a hit or a miss costs a few instructions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tokens/token_type.h"

namespace tarnwick {

class KeywordMap {
 public:
  KeywordMap() = default;

  // Inserts or overwrites. The word is stored upper-cased (ASCII letters).
  void insert(std::string_view word, TokenType type);
  // Removes a word (any case); returns whether it was present.
  bool erase(std::string_view word);
  void clear();

  // Exact lookup of an already upper-cased word.
  std::optional<TokenType> find(std::string_view upper_word) const;
  // Lookup with ASCII case folding of the probe word.
  std::optional<TokenType> find_ci(std::string_view word) const {
    return find_ci_at(word.data(), word.size(), word.size());
  }
  // Whether a word of `length` bytes starting with `first` can be a key
  // (a cheap, conservative test: false means certainly not).
  bool may_contain(const char* p, std::size_t length) const {
    if (length > kKeyBytes) return !very_long_.empty();
    if (length == 0) return false;
    const unsigned b =
        filter_bit(static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[length - 1]));
    return (filter_[length][b >> 6] >> (b & 63)) & 1;
  }
  // As `find_ci`, for a word at `p` of `length` bytes when `readable` bytes
  // (>= length) may be read from `p`: with 32 readable bytes the probe is
  // loaded without a copy.
  std::optional<TokenType> find_ci_at(const char* p, std::size_t length, std::size_t readable) const {
    if (!may_contain(p, length)) return std::nullopt;
    if (length <= 8 && readable >= 8) return find_short_loaded(p, length);
    return find_slow(p, length, readable);
  }

  bool contains(std::string_view upper_word) const { return find(upper_word).has_value(); }
  // False when no word was ever given the Eof kind (until `clear`).
  bool may_map_to_eof() const { return eof_inserted_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Every (word, kind) pair, in no particular order.
  std::vector<std::pair<std::string, TokenType>> entries() const;

 private:
  static constexpr std::size_t kKeyBytes = 32;
  struct ShortSlot {  // keys of 1 to 8 bytes; length 0 = empty
    std::uint64_t w = 0;
    std::uint32_t length = 0;
    TokenType type = TokenType::Var;
  };
  struct LongSlot {  // keys of 9 to 32 bytes; length 0 = empty
    std::uint64_t w[4] = {0, 0, 0, 0};
    std::uint32_t length = 0;
    TokenType type = TokenType::Var;
  };

  std::optional<TokenType> find_long(const char* p, std::size_t length, std::size_t readable) const;
  std::optional<TokenType> find_slow(const char* p, std::size_t length, std::size_t readable) const;

  // A key of 1 to 8 bytes with 8 bytes readable at `p`.
  std::optional<TokenType> find_short_loaded(const char* p, std::size_t length) const {
    std::uint64_t raw;
    __builtin_memcpy(&raw, p, 8);
    if (length < 8) raw &= (std::uint64_t{1} << (8 * length)) - 1;
    // ASCII upper-casing of the eight bytes at once.
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t low7 = raw & ~kHigh;
    const std::uint64_t lower =
        (low7 + 0x1F1F1F1F1F1F1F1Full) & ~(low7 + 0x0505050505050505ull) & ~raw & kHigh;
    const std::uint64_t w = raw ^ (lower >> 2);
    const std::size_t mask = short_.size() - 1;
    for (std::size_t i = short_index(w, length);; i = (i + 1) & mask) {
      const ShortSlot& s = short_[i];
      if (s.w == w && s.length == length) return s.type;
      if (s.length == 0) return std::nullopt;
    }
  }
  static LongSlot make_long_key(const char* p, std::size_t length, std::size_t readable);
  std::size_t short_index(std::uint64_t w, std::size_t length) const {
    return static_cast<std::size_t>(((w + length) * 0x9E3779B97F4A7C15ull) >> short_shift_);
  }
  std::size_t long_index(const LongSlot& key) const;
  void rehash_short(std::size_t capacity);
  void rehash_long(std::size_t capacity);
  void place_short(const ShortSlot& slot);
  void place_long(const LongSlot& slot);

  std::vector<ShortSlot> short_;
  unsigned short_shift_ = 64;
  std::size_t short_count_ = 0;
  std::vector<LongSlot> long_;
  unsigned long_shift_ = 64;
  std::size_t long_count_ = 0;
  std::vector<std::pair<std::string, TokenType>> very_long_;
  std::size_t size_ = 0;
  // Quick rejection: for keys of L bytes, bit filter_bit(first, last) of
  // entry L is set when some key has that first and last byte (upper-cased).
  // Most names that are no keyword fail this test before any hashing.
  // Setting bit 5 folds the case of letters (and merges a few other bytes,
  // which only costs a rare needless lookup).
  static unsigned filter_bit(unsigned char first, unsigned char last) {
    return ((first | 0x20u) * 7u + (last | 0x20u) * 13u) & 255u;
  }
  std::uint64_t filter_[kKeyBytes + 1][4] = {};
  bool eof_inserted_ = false;
};

}  // namespace tarnwick
