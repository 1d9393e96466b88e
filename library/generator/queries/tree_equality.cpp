// Structural equality of two trees without their source positions: the
// rewrites compare expressions that the parser read at different places.
#include <optional>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "expressions/nodes.h"
#include "expressions/record_ops.h"
#include "generator/queries/queries.h"
#include "stack.h"

namespace tarnwick {

namespace {

// Compares two expression trees while ignoring where in the source they were read. same_tree
// copies both trees, clears the positions in the copies and then uses ordinary equality. The
// clearing is a mutual recursion: clear_positions picks the record for an expression's kind, and
// clear_value walks its members until it meets further expressions.
void clear_positions(Expression& e);

template <class T>
void clear_value(T& v) {
  if constexpr (std::is_same_v<T, Expression>) {
    clear_positions(v);
  } else if constexpr (std::is_same_v<T, Span>) {
    v = Span{};
  } else if constexpr (std::is_same_v<T, std::optional<Span>>) {
    // This case must come before the general optional one, which would leave an engaged empty span
    // that differs from an absent one.
    v.reset();
  } else if constexpr (::tarnwick::detail::IsOptional<T>::value) {
    if (v) clear_value(*v);
  } else if constexpr (::tarnwick::detail::IsBox<T>::value) {
    clear_value(*v);
  } else if constexpr (::tarnwick::detail::IsVector<T>::value) {
    for (auto& x : v) clear_value(x);
  } else if constexpr (::tarnwick::detail::IsTuple<T>::value) {
    std::apply([](auto&... xs) { (clear_value(xs), ...); }, v);
  } else if constexpr (requires {
                         v.value.index();
                         typename T::Alternatives;
                       }) {
    std::visit([](auto& alt) { clear_value(alt); }, v.value);
  } else if constexpr (requires { T::fields(v, [](FieldInfo, auto&) {}); }) {
    // Types matching no branch, such as strings and numbers, are left untouched and so still count
    // in the comparison.
    T::fields(v, [](FieldInfo, auto& member) { clear_value(member); });
  }
}

template <Kind K>
void clear_kind(Expression& e) {
  // Kinds whose record type is void have no members to clear.
  if constexpr (!std::is_void_v<typename ast::KindRecord<K>::type>) clear_value(e.get<K>());
}

void clear_positions(Expression& e) {
  stack::grow_stack([&] {
    switch (e.kind()) {
#define TW_KIND(number, Name, Record, STORAGE) \
  case Kind::Name:                             \
    clear_kind<Kind::Name>(e);                 \
    return;
#include "expressions/kinds.def"
#undef TW_KIND
    }
  });
}

}  // namespace

bool same_tree(const Expression& a, const Expression& b) {
  if (a.kind() != b.kind()) return false;
  // The clearing changes its argument, so it works on copies; the kind test above avoids copying
  // trees that cannot match.
  Expression x = a, y = b;
  clear_positions(x);
  clear_positions(y);
  return x == y;
}

}  // namespace tarnwick
