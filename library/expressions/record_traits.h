// Type traits over the members of the generated records, shared by every
// generic operation written over the field lists (record operations, the
// plain-data writer and reader, the Python field access, the test printers).
#pragma once

#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick::detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOptional<OptionalBox<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};
template <class T>
struct IsBox : std::false_type {};
template <class T>
struct IsBox<Box<T>> : std::true_type {};

template <class T>
concept FieldRecord = requires {
  T::kFieldCount;
};
template <class T>
concept VariantRecord = requires(T& t) {
  t.value.index();
  typename T::Alternatives;
};

// Whether a field of type M is an optional of V, kept inline or out of line.
template <class M, class V>
constexpr bool optional_of() {
  if constexpr (IsOptional<M>::value) {
    return std::is_same_v<typename M::value_type, V>;
  } else {
    return false;
  }
}

}  // namespace tarnwick::detail
