// The per-dialect settings rows.
//
// Each dialect file (postgresql.cpp, spark.cpp, ...) defines its row,
// `dialect_row<DialectType::X>()`: the dialect's tokenizer settings and
// generator settings, built as its parent's row (or the base row) plus the
// named changes of that dialect, so a file shows only how the dialect
// differs from where it starts. The registry in mod.cpp builds each row once
// per process.
#pragma once

#include "dialect_type.h"
#include "dialects/dialect_settings.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {

class Expression;

// A dialect's two settings records while they are built. A default row is
// the base: the base tokenizer settings and the base generator record.
struct DialectRow {
  TokenizerSettings tokenizer = base_tokenizer_settings();
  DialectSettings settings;
};

// The row of each dialect; every dialect file defines its own.
template <DialectType Type>
DialectRow dialect_row();

#define TW_DIALECT_ROW_DECLARATION(variant, name) \
  template <>                                     \
  DialectRow dialect_row<DialectType::variant>();
TW_DIALECTS(TW_DIALECT_ROW_DECLARATION)
#undef TW_DIALECT_ROW_DECLARATION

// Sets the identifier quotes and the member-access name quote together.
inline void set_identifier_quotes(DialectSettings& s, char32_t open, char32_t close) {
  s.identifier_quote_start = open;
  s.identifier_quote_end = close;
  s.name_quote = open;
}

// Athena quotes identifiers by statement kind.
DialectSettings athena_settings_for_statement(const Expression& statement);

}  // namespace tarnwick
