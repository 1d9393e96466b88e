// The row of the generated kind table: the operations of one kind's record,
// reached through `detail::kKindOps` (expressions/expression.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "expressions/walk.h"

namespace tarnwick::detail {

struct MeasureState;

struct KindOps {
  void (*destroy)(void*, bool pooled) noexcept;
  void* (*clone)(const void*);
  bool (*equals)(const void*, const void*);
  bool (*equals_ignoring)(const void*, const void*, Ignore);
  void (*walk)(const void*, Path&, ChildVisitor&);
  void (*take)(void*, std::vector<Expression>&);
  std::size_t (*restore)(void*, std::vector<Expression>&, std::size_t);
  void (*collect)(const void*, std::vector<const Expression*>&, DataTypeHook*);
  void (*collect_mut)(void*, std::vector<Expression*>&);
  std::size_t (*count)(const void*);
  void* (*find_field)(void*, std::string_view, const void*);
  // Walks the children of a node at depth `d`, `level` calls deep, for a
  // measure (expressions/measure.h): false once a limit is passed.
  bool (*measure)(const void*, MeasureState&, std::uint64_t d, std::uint32_t level);
};

}  // namespace tarnwick::detail
