// Type traits over the members of the generated records, and the one walk
// over a field value's shape, shared by every generic operation written over
// the field lists (record operations, the plain-data writer and reader, the
// Python field access, the test printers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/expression.h"
#include "stack.h"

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

// The value inside a present optional or a box (nullptr for an absent
// optional); `Inner<M>` is its type, for the member types that hold one.
template <class M>
constexpr bool kHasInner = IsOptional<std::remove_const_t<M>>::value || IsBox<std::remove_const_t<M>>::value;
template <class M>
using Inner = std::remove_reference_t<decltype(*std::declval<M&>())>;
template <class M>
Inner<M>* inner_value(M& member) {
  if constexpr (IsOptional<std::remove_const_t<M>>::value) {
    return member ? &*member : nullptr;
  } else {
    return &*member;
  }
}

// Whether a value of type T can hold an expression that the walk reaches.
// Records and variants answer from the flag the generator computed.
template <class T>
constexpr bool holds_expr() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, Expression>) {
    return true;
  } else if constexpr (IsOptional<U>::value || IsVector<U>::value) {
    return holds_expr<typename U::value_type>();
  } else if constexpr (IsBox<U>::value) {
    return holds_expr<std::remove_cvref_t<decltype(*std::declval<const U&>())>>();
  } else if constexpr (IsTuple<U>::value) {
    return []<std::size_t... I>(std::index_sequence<I...>) {
      return (holds_expr<std::tuple_element_t<I, U>>() || ...);
    }
    (std::make_index_sequence<std::tuple_size_v<U>>{});
  } else if constexpr (requires { U::kHoldsExpr; }) {
    return U::kHoldsExpr;
  } else {
    return false;
  }
}

// ------------------------------------------------------ the shape walk

// What `visit_shape` opens around the items of a value.
enum class Shape : std::uint8_t { list, tuple };

// A visitor that declares `static constexpr bool kExpressionsOnly = true`
// is never shown a value that cannot hold an expression.
template <class V>
concept VisitsExpressionsOnly = requires {
  requires V::kExpressionsOnly;
};

// Walks a field value by its shape: through a present optional, each item
// of a list, a box, each element of a tuple and the alternative a variant
// holds, calling on the visitor
//   v.expr(e)      for each expression (it is not entered)
//   v.record(r)    for each record reached, a field record or the alternative
//                  of a variant (the visitor walks its fields, or not)
//   v.scalar(x)    for every other value (text, number, flag, enum, position)
// and, where the visitor has them,
//   v.absent()                        for an absent optional
//   v.open(shape) / v.close(shape)    around the items of a list or a tuple
//   v.enter_index(i) / v.leave()      around each item of a list or a tuple
//   v.enter_variant(x) / v.leave_variant(x)   around the alternative of x
// Boxed values and variants that nest through lists (a data type in a
// struct field of a data type ...) nest without bound inside one node: they
// continue on a fresh stack segment when the stack runs low.
template <class T, class V>
void visit_shape(T& value, V& v) {
  using U = std::remove_const_t<T>;
  if constexpr (VisitsExpressionsOnly<V> && !holds_expr<U>()) {
    return;
  } else if constexpr (std::is_same_v<U, Expression>) {
    v.expr(value);
  } else if constexpr (IsOptional<U>::value) {
    if (value) {
      visit_shape(*value, v);
    } else if constexpr (requires { v.absent(); }) {
      v.absent();
    }
  } else if constexpr (IsVector<U>::value) {
    if constexpr (requires { v.open(Shape::list); }) v.open(Shape::list);
    for (std::size_t i = 0; i < value.size(); ++i) {
      if constexpr (requires { v.enter_index(i); }) v.enter_index(i);
      visit_shape(value[i], v);
      if constexpr (requires { v.leave(); }) v.leave();
    }
    if constexpr (requires { v.close(Shape::list); }) v.close(Shape::list);
  } else if constexpr (IsBox<U>::value) {
    stack::grow_stack([&value, &v] { visit_shape(*value, v); });
  } else if constexpr (IsTuple<U>::value) {
    if constexpr (requires { v.open(Shape::tuple); }) v.open(Shape::tuple);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      const auto item = [&v](std::size_t i, auto& x) {
        if constexpr (requires { v.enter_index(i); }) v.enter_index(i);
        visit_shape(x, v);
        if constexpr (requires { v.leave(); }) v.leave();
      };
      (item(I, std::get<I>(value)), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<U>>{});
    if constexpr (requires { v.close(Shape::tuple); }) v.close(Shape::tuple);
  } else if constexpr (VariantRecord<U>) {
    if constexpr (requires { v.enter_variant(value); }) v.enter_variant(value);
    if constexpr (U::kNests) {
      stack::grow_stack([&value, &v] { std::visit([&v](auto& alt) { v.record(alt); }, value.value); });
    } else {
      std::visit([&v](auto& alt) { v.record(alt); }, value.value);
    }
    if constexpr (requires { v.leave_variant(value); }) v.leave_variant(value);
  } else if constexpr (FieldRecord<U>) {
    v.record(value);
  } else {
    v.scalar(value);
  }
}

}  // namespace tarnwick::detail
