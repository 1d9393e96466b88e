// The per-kind payload writers, filled in parts so that their instantiations
// compile in parallel. The build writes one file per part
// (kind_parts/write_kinds_N.cpp, see gen_nodes.py): it includes the record
// families of the part's kinds and this header, then defines the part with
// TW_WRITE_KINDS_PART(N, kinds...).
#pragma once

#include <cstddef>

#include "ast_json/record_writer.h"
#include "expressions/kinds.h"
#include "kind_parts/write_kinds.h"

namespace tarnwick::ast_json::detail {

template <Kind... Kinds>
void fill_write_kinds(KindWriter* table) {
  // Arrays rather than a fold over the pack: a part may hold more kinds
  // than a compiler nests fold expressions (clang stops at 256).
  static constexpr Kind kinds[] = {Kinds...};
  const KindWriter entries[] = {&write_payload<Kinds>...};
  for (std::size_t i = 0; i < sizeof...(Kinds); ++i) table[static_cast<std::size_t>(kinds[i])] = entries[i];
}

// Fills `table[k]` for the kinds k of part N.
#define TW_WRITE_KINDS_DECLARE(N) void fill_kind_writers_##N(KindWriter* table);
TW_WRITE_KINDS_PARTS(TW_WRITE_KINDS_DECLARE)
#undef TW_WRITE_KINDS_DECLARE

}  // namespace tarnwick::ast_json::detail

#define TW_WRITE_KINDS_PART(N, ...)                                                       \
  namespace tarnwick::ast_json::detail {                                                  \
  void fill_kind_writers_##N(KindWriter* table) { fill_write_kinds<__VA_ARGS__>(table); } \
  }
