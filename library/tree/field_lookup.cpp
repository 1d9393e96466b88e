#include "tree/field_lookup.h"

#include <optional>
#include <type_traits>

#include "expressions/nodes.h"
#include "expressions/record_traits.h"
#include "expressions/with_record.h"

namespace tarnwick::field_lookup {
namespace {

// The value itself when its type is the tagged one; a present optional or a
// box answers for the value inside.
template <class V>
void* match(V& v, const void* tag) {
  if (tag == type_tag<V>()) return &v;
  if constexpr (::tarnwick::detail::kHasInner<V>) {
    if (tag == type_tag<::tarnwick::detail::Inner<V>>()) return ::tarnwick::detail::inner_value(v);
  }
  return nullptr;
}

template <class R>
void* find_in_record(R& record, std::string_view name, const void* tag) {
  void* found = nullptr;
  if constexpr (requires { R::kFieldCount; }) {
    R::fields(record, [&](FieldInfo fi, auto& member) {
      // Sizes and first letters settle almost every miss without a memcmp.
      if (!found && !fi.is_positional() && fi.name.size() == name.size() && !name.empty() &&
          fi.name.front() == name.front() && fi.name == name)
        found = match(member, tag);
    });
  }
  return found;
}

}  // namespace

void* find_field(Expression& node, std::string_view name, const void* tag) {
  return with_record(node, [name, tag](auto& record) { return find_in_record(record, name, tag); });
}

}  // namespace tarnwick::field_lookup
