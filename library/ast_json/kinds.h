// The per-kind payload writers, split over several files (`kinds_N.cpp`) so
// that their instantiations compile in parallel.
#pragma once

#include <cstddef>

#include "ast_json/record_writer.h"
#include "expressions/kinds.h"

namespace tarnwick::ast_json::detail {

inline constexpr std::size_t kKindParts = 4;

// Fills `table[k]` for the kinds k of part `part`.
void fill_kind_writers_0(KindWriter* table);
void fill_kind_writers_1(KindWriter* table);
void fill_kind_writers_2(KindWriter* table);
void fill_kind_writers_3(KindWriter* table);

template <std::size_t Part>
void fill_part(KindWriter* table) {
#define TW_KIND(number, Name, Record, STORAGE)              \
  if constexpr ((number)*kKindParts / kKindCount == Part) { \
    table[number] = &write_payload<Kind::Name>;             \
  }
#include "expressions/kinds.def"
}

}  // namespace tarnwick::ast_json::detail
