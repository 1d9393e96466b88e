// The per-kind payload readers, filled in parts so that their instantiations
// compile in parallel. The build writes one file per part
// (kind_parts/read_kinds_N.cpp, see gen_nodes.py): it includes the record
// families of the part's kinds and this header, then defines the part with
// TW_READ_KINDS_PART(N, kinds...). The readers of the records and variants
// that fields hold are compiled once, apart (`read_records.h`): a part
// instantiates only its kinds' own records and calls those.
#pragma once

#include <cstddef>

#include "ast_json/read_records.h"
#include "ast_json/record_reader.h"
#include "expressions/kinds.h"
#include "kind_parts/read_kinds.h"

namespace tarnwick::ast_json::detail {

template <Kind... Kinds>
void fill_read_kinds(KindReader* table) {
  // Arrays rather than a fold over the pack: a part may hold more kinds
  // than a compiler nests fold expressions (clang stops at 256).
  static constexpr Kind kinds[] = {Kinds...};
  const KindReader entries[] = {&read_payload<Kinds>...};
  for (std::size_t i = 0; i < sizeof...(Kinds); ++i) table[static_cast<std::size_t>(kinds[i])] = entries[i];
}

// Fills `table[k]` for the kinds k of part N.
#define TW_READ_KINDS_DECLARE(N) void fill_kind_readers_##N(KindReader* table);
TW_READ_KINDS_PARTS(TW_READ_KINDS_DECLARE)
#undef TW_READ_KINDS_DECLARE

}  // namespace tarnwick::ast_json::detail

#define TW_READ_KINDS_PART(N, ...)                                                       \
  namespace tarnwick::ast_json::detail {                                                 \
  void fill_kind_readers_##N(KindReader* table) { fill_read_kinds<__VA_ARGS__>(table); } \
  }
