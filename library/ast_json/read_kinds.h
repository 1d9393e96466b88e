// The per-kind payload readers, split over several files (`read_kinds_N.cpp`)
// so that their instantiations compile in parallel.
#pragma once

#include <cstddef>

#include "ast_json/record_reader.h"
#include "expressions/kinds.h"

namespace tarnwick::ast_json::detail {

inline constexpr std::size_t kReadKindParts = 4;

// Fills `table[k]` for the kinds k of part `part`.
void fill_kind_readers_0(KindReader* table);
void fill_kind_readers_1(KindReader* table);
void fill_kind_readers_2(KindReader* table);
void fill_kind_readers_3(KindReader* table);

template <std::size_t Part>
void fill_read_part(KindReader* table) {
#define TW_KIND(number, Name, Record, STORAGE)                  \
  if constexpr ((number)*kReadKindParts / kKindCount == Part) { \
    table[number] = &read_payload<Kind::Name>;                  \
  }
#include "expressions/kinds.def"
}

}  // namespace tarnwick::ast_json::detail
