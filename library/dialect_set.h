// A set of dialects, for the rules that the analyses state per group of
// dialects ("quoted names fold to lower case in bigquery, duckdb, ...").
// A rule is a constant set, and a dialect's behaviour is a membership test,
// so the groups stay data in one place per rule.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "dialect_type.h"

namespace tarnwick {

class DialectSet {
 public:
  constexpr DialectSet() = default;
  constexpr DialectSet(std::initializer_list<DialectType> dialects) {
    for (DialectType d : dialects) bits_ |= bit(d);
  }

  constexpr bool contains(DialectType d) const { return (bits_ & bit(d)) != 0; }
  // An absent dialect belongs to no set.
  constexpr bool contains(std::optional<DialectType> d) const { return d && contains(*d); }

  constexpr DialectSet operator|(DialectSet o) const { return DialectSet(bits_ | o.bits_); }
  constexpr bool operator==(const DialectSet&) const = default;

  // Every dialect; the dialects of this set that are not in `o`.
  static constexpr DialectSet all() {
    return DialectSet(kDialectCount == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kDialectCount) - 1);
  }
  constexpr DialectSet without(DialectSet o) const { return DialectSet(bits_ & ~o.bits_); }
  constexpr bool empty() const { return bits_ == 0; }

 private:
  static_assert(kDialectCount <= 64);
  constexpr explicit DialectSet(std::uint64_t bits) : bits_(bits) {}
  static constexpr std::uint64_t bit(DialectType d) { return std::uint64_t{1} << static_cast<unsigned>(d); }
  std::uint64_t bits_ = 0;
};

}  // namespace tarnwick
