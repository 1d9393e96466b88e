/*
 * Builds and searches a case-folding map from words to token kinds, kept in three stores by word
 * length. For words of up to 32 bytes, insert also marks the first-and-last-byte filter that the
 * inline lookups test before they hash. Both sides fold a word into the same 64-bit form and walk
 * from its hashed slot to a match or an empty slot, so the tables must keep free slots and
 * unbroken runs. Growing and erasing therefore place the remaining keys afresh in a new table.
 */
#include "tokens/keyword_map.h"

#include <cstring>

#include "text.h"

namespace tarnwick {
namespace {

constexpr std::uint64_t kHigh = 0x8080808080808080ull;

// ASCII upper-casing of eight bytes at once; bytes >= 0x80 are left alone.
inline std::uint64_t upper8(std::uint64_t x) {
  // Without its top bit a byte's sums stay below 0x100, so no carry reaches the next byte. For 'a'
  // (0x61) the sums are 0x80 and 0x66, which sets the flag 0x80; shifted by two it is 0x20, and
  // the XOR gives 0x41, 'A'. For '{' (0x7B) the second sum is 0x80 and cancels the flag.
  const std::uint64_t low7 = x & ~kHigh;
  const std::uint64_t ge_a = low7 + 0x1F1F1F1F1F1F1F1Full;  // bit 7 set where byte >= 'a'
  const std::uint64_t gt_z = low7 + 0x0505050505050505ull;  // bit 7 set where byte > 'z'
  const std::uint64_t lower = ge_a & ~gt_z & ~x & kHigh;
  return x ^ (lower >> 2);
}

inline std::uint64_t load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The first `n` (< 8) bytes at `p`, zero-padded, without reading past them.
inline std::uint64_t load_bytes(const char* p, std::size_t n) {
  std::uint64_t v = 0;
  // Byte i goes to bits 8*i and up, as load8 has it on a little-endian machine; the two must
  // agree, since a key stored through one may be probed through the other.
  for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  return v;
}

inline std::uint64_t low_bytes_mask(std::size_t n) {
  // Eight bytes are handled apart because a shift by 64 is undefined; n = 3 gives 0xFFFFFF.
  return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
}

// The right shift that leaves log2(capacity) top bits of a hash as the index: 64 slots give 58, so
// indices run from 0 to 63. The capacity must be a power of two, as the probe masks also require.
unsigned shift_for(std::size_t capacity) {
  unsigned shift = 64;
  for (std::size_t c = capacity; c > 1; c >>= 1) --shift;
  return shift;
}

bool has_lower(std::string_view word) {
  for (char c : word)
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- hashing

std::size_t KeywordMap::long_index(const LongSlot& key) const {
  std::uint64_t h = key.w[0] * 0x9E3779B97F4A7C15ull;
  h ^= key.w[1] * 0xC2B2AE3D27D4EB4Full;
  h ^= key.w[2] * 0x165667B19E3779F9ull;
  h ^= key.w[3] * 0xD6E8FEB86659FD93ull;
  h += key.length;
  h *= 0x94D049BB133111EBull;
  return static_cast<std::size_t>(h >> long_shift_);
}

KeywordMap::LongSlot KeywordMap::make_long_key(const char* p, std::size_t length, std::size_t readable) {
  LongSlot k;
  k.length = static_cast<std::uint32_t>(length);
  if (readable >= kKeyBytes) {
    // Whole-word loads, then clear the bytes past the word.
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t at = 8 * i;
      std::uint64_t w = load8(p + at);
      // For a word of 10 bytes, w[0] stays whole, w[1] keeps its low 2 bytes and the rest become
      // 0. Testing at >= length first keeps length - at from wrapping round.
      if (at + 8 > length) w = at >= length ? 0 : (w & low_bytes_mask(length - at));
      k.w[i] = upper8(w);
    }
    return k;
  }
  // Fewer than 32 bytes may be read here, so the tail is gathered byte by byte; the key must equal
  // the one the path above would make.
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) k.w[i / 8] = upper8(load8(p + i));
  if (i < length) k.w[i / 8] = upper8(load_bytes(p + i, length - i));
  return k;
}

// ----------------------------------------------------------------- lookup

std::optional<TokenType> KeywordMap::find_slow(const char* p, std::size_t length,
                                               std::size_t readable) const {
  if (length <= 8) {
    if (short_.empty()) return std::nullopt;
    const std::uint64_t raw = readable >= 8 ? (load8(p) & low_bytes_mask(length)) : load_bytes(p, length);
    const std::uint64_t w = upper8(raw);
    const std::size_t mask = short_.size() - 1;
    for (std::size_t i = short_index(w, length);; i = (i + 1) & mask) {
      const ShortSlot& s = short_[i];
      if (s.length == 0) return std::nullopt;
      // The length is compared too, because a zero byte inside a word looks the same as padding.
      if (s.w == w && s.length == length) return s.type;
    }
  }
  return find_long(p, length, readable);
}

std::optional<TokenType> KeywordMap::find_long(const char* p, std::size_t length,
                                               std::size_t readable) const {
  if (length > kKeyBytes) {
    for (const auto& [w, type] : very_long_) {
      if (w.size() != length) continue;
      bool same = true;
      for (std::size_t i = 0; i < length && same; ++i) same = fold_upper(p[i]) == w[i];
      if (same) return type;
    }
    return std::nullopt;
  }
  if (long_.empty()) return std::nullopt;
  const LongSlot key = make_long_key(p, length, readable);
  const std::size_t mask = long_.size() - 1;
  for (std::size_t i = long_index(key);; i = (i + 1) & mask) {
    const LongSlot& s = long_[i];
    if (s.length == 0) return std::nullopt;
    if (s.length == key.length && s.w[0] == key.w[0] && s.w[1] == key.w[1] && s.w[2] == key.w[2] &&
        s.w[3] == key.w[3])
      return s.type;
  }
}

std::optional<TokenType> KeywordMap::find(std::string_view upper_word) const {
  // Keys hold no lower-case letters, so an exact match is a folded match
  // of a probe without lower-case letters.
  if (has_lower(upper_word)) return std::nullopt;
  return find_ci(upper_word);
}

// --------------------------------------------------------------- building

void KeywordMap::place_short(const ShortSlot& slot) {
  // The caller must have ruled out a duplicate and left a free slot, or the loop would not end.
  // Counts are left alone so that growing and erasing can reuse this.
  const std::size_t mask = short_.size() - 1;
  std::size_t i = short_index(slot.w, slot.length);
  while (short_[i].length != 0) i = (i + 1) & mask;
  short_[i] = slot;
}

void KeywordMap::place_long(const LongSlot& slot) {
  const std::size_t mask = long_.size() - 1;
  std::size_t i = long_index(slot);
  while (long_[i].length != 0) i = (i + 1) & mask;
  long_[i] = slot;
}

void KeywordMap::rehash_short(std::size_t capacity) {
  std::vector<ShortSlot> old = std::move(short_);
  short_.assign(capacity, ShortSlot{});
  // Must be set before the keys are placed, since short_index reads it.
  short_shift_ = shift_for(capacity);
  for (const ShortSlot& s : old)
    if (s.length != 0) place_short(s);
}

void KeywordMap::rehash_long(std::size_t capacity) {
  std::vector<LongSlot> old = std::move(long_);
  long_.assign(capacity, LongSlot{});
  long_shift_ = shift_for(capacity);
  for (const LongSlot& s : old)
    if (s.length != 0) place_long(s);
}

void KeywordMap::insert(std::string_view word, TokenType type) {
  if (word.empty()) return;  // never produced by the scanner
  // Stays set when the word is later erased or given another kind, so a true answer from
  // may_map_to_eof means "perhaps".
  eof_inserted_ |= type == TokenType::Eof;
  if (word.size() <= kKeyBytes) {
    const unsigned b =
        filter_bit(static_cast<unsigned char>(word.front()), static_cast<unsigned char>(word.back()));
    // Each length has a row of 256 bits in four words. "IN" gives (105 * 7 + 110 * 13) & 255 =
    // 117, so bit 53 of filter_[2][1] is set.
    filter_[word.size()][b >> 6] |= std::uint64_t{1} << (b & 63);
  }
  if (word.size() <= 8) {
    if (short_.empty()) rehash_short(64);
    const std::uint64_t w = upper8(load_bytes(word.data(), word.size() < 8 ? word.size() : 0) |
                                   (word.size() == 8 ? load8(word.data()) : 0));
    const std::size_t mask = short_.size() - 1;
    for (std::size_t i = short_index(w, word.size()); short_[i].length != 0; i = (i + 1) & mask) {
      if (short_[i].w == w && short_[i].length == word.size()) {
        short_[i].type = type;
        return;
      }
    }
    // At most a quarter full: probe runs stay at one or two slots.
    if ((short_count_ + 1) * 4 > short_.size()) rehash_short(short_.size() * 2);
    // Growth changes the mask and the shift, so the slot where the search above ended can't be
    // reused.
    place_short(ShortSlot{w, static_cast<std::uint32_t>(word.size()), type});
    ++short_count_;
    ++size_;
    return;
  }
  if (word.size() <= kKeyBytes) {
    if (long_.empty()) rehash_long(32);
    LongSlot key = make_long_key(word.data(), word.size(), word.size());
    const std::size_t mask = long_.size() - 1;
    for (std::size_t i = long_index(key); long_[i].length != 0; i = (i + 1) & mask) {
      LongSlot& s = long_[i];
      if (s.length == key.length && s.w[0] == key.w[0] && s.w[1] == key.w[1] && s.w[2] == key.w[2] &&
          s.w[3] == key.w[3]) {
        s.type = type;
        return;
      }
    }
    // Tested after the duplicate search, so overwriting does not grow the table. With 32 slots the
    // ninth key makes 36 > 32 and doubles it to 64.
    if ((long_count_ + 1) * 4 > long_.size()) rehash_long(long_.size() * 2);
    key.type = type;
    place_long(key);
    ++long_count_;
    ++size_;
    return;
  }
  const std::string upper = ascii_upper(word);
  for (auto& [w, t] : very_long_) {
    if (w == upper) {
      t = type;
      return;
    }
  }
  very_long_.emplace_back(upper, type);
  ++size_;
}

bool KeywordMap::erase(std::string_view word) {
  // Leaving early for an absent word keeps the counts right. The filter bit of an erased word
  // stays set, since other keys may share it.
  if (!find_ci(word)) return false;
  // Rebuild the table without the word: erasing is rare (dialect set-up
  // only) and a rebuild keeps the probe runs free of tombstones.
  if (word.size() <= 8) {
    const std::uint64_t w = upper8(load_bytes(word.data(), word.size() < 8 ? word.size() : 0) |
                                   (word.size() == 8 ? load8(word.data()) : 0));
    std::vector<ShortSlot> old = std::move(short_);
    short_.assign(old.size(), ShortSlot{});
    for (const ShortSlot& s : old)
      if (s.length != 0 && !(s.w == w && s.length == word.size())) place_short(s);
    --short_count_;
  } else if (word.size() <= kKeyBytes) {
    const LongSlot key = make_long_key(word.data(), word.size(), word.size());
    std::vector<LongSlot> old = std::move(long_);
    long_.assign(old.size(), LongSlot{});
    for (const LongSlot& s : old) {
      if (s.length == 0) continue;
      if (s.length == key.length && s.w[0] == key.w[0] && s.w[1] == key.w[1] && s.w[2] == key.w[2] &&
          s.w[3] == key.w[3])
        continue;
      place_long(s);
    }
    --long_count_;
  } else {
    const std::string upper = ascii_upper(word);
    for (auto it = very_long_.begin(); it != very_long_.end(); ++it) {
      if (it->first == upper) {
        very_long_.erase(it);
        break;
      }
    }
  }
  --size_;
  return true;
}

// Unlike erasing every word, this also resets the filter and the Eof flag.
void KeywordMap::clear() { *this = KeywordMap(); }

std::vector<std::pair<std::string, TokenType>> KeywordMap::entries() const {
  std::vector<std::pair<std::string, TokenType>> out;
  out.reserve(size_);
  for (const ShortSlot& s : short_) {
    if (s.length == 0) continue;
    char bytes[8];
    std::memcpy(bytes, &s.w, 8);
    // The slot holds the word's bytes in memory order, so copying them back restores the
    // upper-cased text, and the length cuts off the padding.
    out.emplace_back(std::string(bytes, s.length), s.type);
  }
  for (const LongSlot& s : long_) {
    if (s.length == 0) continue;
    char bytes[kKeyBytes];
    std::memcpy(bytes, s.w, kKeyBytes);
    out.emplace_back(std::string(bytes, s.length), s.type);
  }
  for (const auto& e : very_long_) out.push_back(e);
  return out;
}

}  // namespace tarnwick
