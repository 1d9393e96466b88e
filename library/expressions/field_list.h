// The one field list of a generated record, and what is derived from it.
//
// The generator writes each record and alternative's fields once, as two
// columns of one list in declaration order:
//   static constexpr std::array<FieldInfo, N> kFieldInfo{{...}};   // descriptions
//   using FieldMembers = detail::Members<&R::a, &R::b, ...>;     // members
// and TARNWICK_FIELD_LIST() inside the record, which declares
//   R::fields(self, f)             calls f(FieldInfo, member) for each field, in order
//   R::fields_of_both(a, b, f)     the same over two values at once, stopping at the
//                                  first field for which f answers false
//   R::kFieldCount
// `FieldTable<R>` offers the same list as constants (`kInfo`, `kMembers`),
// for code that picks a field by its name when it is compiled.
//
// Naming the member list instantiates nothing, so a unit that includes the
// records without walking their fields pays for the descriptions only.
#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "expressions/expression.h"

namespace tarnwick::detail {

template <auto... P>
struct Members {};

template <class Self, class F, auto... P, std::size_t... I>
inline void each_field([[maybe_unused]] Self& self, [[maybe_unused]] F& f, Members<P...>,
                       std::index_sequence<I...>) {
  using R = std::remove_const_t<Self>;
  static_assert(sizeof...(P) == R::kFieldInfo.size(), "a record lists as many members as descriptions");
  (f(R::kFieldInfo[I], self.*P), ...);
}

template <class Self, class F, auto... P, std::size_t... I>
inline bool each_field_of_both([[maybe_unused]] Self& a, [[maybe_unused]] Self& b, [[maybe_unused]] F& f,
                               Members<P...>, std::index_sequence<I...>) {
  using R = std::remove_const_t<Self>;
  static_assert(sizeof...(P) == R::kFieldInfo.size(), "a record lists as many members as descriptions");
  return (f(R::kFieldInfo[I], a.*P, b.*P) && ...);
}

template <auto... P>
constexpr auto member_tuple(Members<P...>) {
  return std::make_tuple(P...);
}

}  // namespace tarnwick::detail

// Declares a record's field operations over its `kFieldInfo` and
// `FieldMembers` (see above); written by the generator inside each record.
#define TARNWICK_FIELD_LIST()                                                                         \
  static constexpr std::size_t kFieldCount = kFieldInfo.size();                                       \
  template <class Self, class F>                                                                      \
  static void fields(Self& self, F&& f) {                                                             \
    ::tarnwick::detail::each_field(self, f, FieldMembers{}, std::make_index_sequence<kFieldCount>{}); \
  }                                                                                                   \
  template <class Self, class F>                                                                      \
  static bool fields_of_both(Self& a, Self& b, F&& f) {                                               \
    return ::tarnwick::detail::each_field_of_both(a, b, f, FieldMembers{},                            \
                                                  std::make_index_sequence<kFieldCount>{});           \
  }

namespace tarnwick::ast {

// A record's field list as constants: per field its description (`kInfo`)
// and a pointer to its member (`kMembers`), in `fields()` order.
template <class R>
struct FieldTable {
  static constexpr const auto& kInfo = R::kFieldInfo;
  static constexpr auto kMembers = ::tarnwick::detail::member_tuple(typename R::FieldMembers{});
};

}  // namespace tarnwick::ast
