// The readers of the records and variants that fields hold, instantiated
// once for the whole library: this header declares `read_value` for each of
// them as instantiated elsewhere, so the per-kind reader parts (and every
// record reader) call them rather than instantiating them again. The build
// writes the parts that define them (kind_parts/read_records_N.cpp, see
// gen_nodes.py): each includes the families of its types and this header,
// then has one TW_READ_RECORDS_TYPE(T) line per type.
#pragma once

#include "ast_json/record_reader.h"
#include "kind_parts/read_records.h"

namespace tarnwick::ast_json::detail {

#define TW_READ_RECORDS_DECLARE(T) extern template bool read_value<T>(ReadState&, const JsonValue&, T&, Hint);
TW_READ_RECORDS_TYPES(TW_READ_RECORDS_DECLARE)
#undef TW_READ_RECORDS_DECLARE

}  // namespace tarnwick::ast_json::detail

#define TW_READ_RECORDS_TYPE(T)                                        \
  namespace tarnwick::ast_json::detail {                               \
  template bool read_value<T>(ReadState&, const JsonValue&, T&, Hint); \
  }
