#include "optimizer/field_children.h"

#include <optional>
#include <tuple>
#include <type_traits>

#include "expressions/nodes.h"
#include "expressions/with_record.h"

// A file of its own: the lookup is instantiated for every record type, the
// bulk of the compile of the annotator that calls it.

namespace tarnwick {
namespace {

// The expressions held by one field of a record.
template <class M>
void add_field_expressions(M& member, std::vector<Expression*>& out) {
  using T = std::remove_cvref_t<M>;
  if constexpr (std::is_same_v<T, Expression>) {
    out.push_back(&member);
  } else if constexpr (std::is_same_v<T, std::optional<Expression>> ||
                       std::is_same_v<T, OptionalBox<Expression>>) {
    if (member) out.push_back(&*member);
  } else if constexpr (std::is_same_v<T, std::vector<Expression>>) {
    for (auto& e : member) out.push_back(&e);
  } else if constexpr (std::is_same_v<T, std::vector<std::tuple<Expression, Expression>>>) {
    for (auto& [first, second] : member) {
      out.push_back(&first);
      out.push_back(&second);
    }
  }
}

template <class R>
void collect_named_fields(R& record, std::initializer_list<std::string_view> names,
                          std::vector<Expression*>& out) {
  if constexpr (requires { R::kFieldCount; }) {
    R::fields(record, [&](FieldInfo info, auto& member) {
      if (info.is_positional()) return;
      for (std::string_view name : names) {
        if (info.name == name) add_field_expressions(member, out);
      }
    });
  }
}

}  // namespace

void collect_named_field_children(Expression& node, std::initializer_list<std::string_view> names,
                                  std::vector<Expression*>& out) {
  with_record(node, [names, &out](auto& record) { collect_named_fields(record, names, out); });
}

}  // namespace tarnwick
