#include "tree/field_lookup.h"

#include <optional>
#include <type_traits>

#include "expressions/nodes.h"
#include "expressions/record_ops.h"

namespace tarnwick::field_lookup {
namespace {

// The value itself when its type is the tagged one; a present optional or a
// box answers for the value inside.
template <class V>
void* match(V& v, const void* tag) {
  if (tag == type_tag<V>()) return &v;
  if constexpr (::tarnwick::detail::IsOptional<V>::value) {
    if (v && tag == type_tag<typename V::value_type>()) return &*v;
  } else if constexpr (::tarnwick::detail::IsBox<V>::value) {
    if (tag == type_tag<std::remove_cvref_t<decltype(*v)>>()) return &*v;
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
  switch (node.kind()) {
#define TW_STORAGE_RECORD(Name) \
  return find_in_record(*static_cast<ast::KindRecord<Kind::Name>::type*>(node.payload()), name, tag);
#define TW_STORAGE_UNIT(Name) return nullptr;
#define TW_STORAGE_BOXED(Name) return nullptr;
#define TW_KIND(number, Name, Record, STORAGE) \
  case Kind::Name:                             \
    TW_STORAGE_##STORAGE(Name)
#include "expressions/kinds.def"
#undef TW_KIND
#undef TW_STORAGE_RECORD
#undef TW_STORAGE_UNIT
#undef TW_STORAGE_BOXED
  }
  return nullptr;
}

}  // namespace tarnwick::field_lookup
