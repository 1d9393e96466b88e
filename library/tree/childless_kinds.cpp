// The childless kinds, from the generated kind list.
#include "tree/childless_kinds.h"

#include <type_traits>

#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

// Decides from the record type alone at compile time, so the discarded branches never ask `void`
// or `Expression` for `kHoldsExpr`.
template <Kind K>
constexpr bool childless() {
  using Record = typename ast::KindRecord<K>::type;
  if constexpr (std::is_void_v<Record>) {
    return true;
  } else if constexpr (std::is_same_v<Record, Expression>) {
    // The payload is then an expression itself, which counts as a child.
    return false;
  } else {
    return !Record::kHoldsExpr;
  }
}

constexpr KindSet make_childless_kinds() {
  KindSet kinds;
#define TW_KIND(number, Name, Record, STORAGE) \
  if constexpr (childless<Kind::Name>()) kinds.add(Kind::Name);
#include "expressions/kinds.def"
#undef TW_KIND
  return kinds;
}

}  // namespace

// `constinit` rejects a run-time initializer, so static initializers elsewhere can read the set in
// any order.
constinit const KindSet kChildlessKinds = make_childless_kinds();

}  // namespace tarnwick
