// The binary operators: every kind whose catalogue record is BinaryOp or
// LikeOp, whose two operands are its `left` and `right` fields. Derived from
// the catalogue, so a new operator kind joins the set by its record alone.
#pragma once

#include <string_view>

#include "tree/kind_set.h"

namespace tarnwick {

namespace operator_kinds_detail {
constexpr KindSet make_binary_operator_kinds() {
  KindSet kinds;
#define TW_KIND(number, Name, Record, STORAGE)                                            \
  if (std::string_view(#Record) == "BinaryOp" || std::string_view(#Record) == "LikeOp") { \
    kinds.add(Kind::Name);                                                                \
  }
#include "expressions/kinds.def"
#undef TW_KIND
  return kinds;
}
}  // namespace operator_kinds_detail

inline constexpr KindSet kBinaryOperatorKinds = operator_kinds_detail::make_binary_operator_kinds();

}  // namespace tarnwick
