// Exasol: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Exasol>() {
  DialectRow row = start_row<DialectType::Exasol>();
  TokenizerSettings& t = row.tokenizer;
  t.identifier_quotes.insert(U'[', U']');
  // Block comments end at the first `*/`: they do not nest.
  t.nested_comments = false;
  DialectSettings& s = row.settings;
  s.outer_join_marker_supported = true;
  s.lowercase_window_frame_keywords = true;
  return row;
}

}  // namespace tarnwick
