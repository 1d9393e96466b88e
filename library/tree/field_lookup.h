// Typed access to a node's fields by their catalogue names.
//
// Data that names fields ("joins", "with", "order_by": the per-kind rows of
// the transform engine, the node queries) turns such a name into a typed
// reference for any kind through this lookup, over the generated field
// lists, so no code is written per kind: each kind's lookup is an entry of
// the kind table, compiled with the other per-kind operations. A present
// optional field resolves to its value.
#pragma once

#include <string_view>

#include "expressions/expression.h"
#include "expressions/type_tag.h"

namespace tarnwick::field_lookup {

// A tag that identifies one C++ type without RTTI.
using ::tarnwick::detail::type_tag;

// The field of `node` named `name` when it holds a value of the type tagged
// `tag` (an absent optional field gives nullptr); nullptr when the kind has
// no such field or the field has another type.
void* find_field(Expression& node, std::string_view name, const void* tag);

template <class T>
T* field(Expression& node, std::string_view name) {
  return static_cast<T*>(find_field(node, name, type_tag<T>()));
}

// The same for reading: the lookup itself changes nothing.
template <class T>
const T* field(const Expression& node, std::string_view name) {
  return static_cast<const T*>(find_field(const_cast<Expression&>(node), name, type_tag<T>()));
}

}  // namespace tarnwick::field_lookup
