// Fabric: lexical and generator settings.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Fabric>() {
  DialectRow row;
  TokenizerSettings& t = row.tokenizer;
  t.identifier_quotes.insert(U'[', U']');
  t.hex_number_literals = true;
  t.bare_hex_prefix_is_string = true;
  DialectSettings& s = row.settings;
  set_identifier_quotes(s, U'[', U']');
  s.null_ordering_supported = false;
  s.with_recursive_keyword = false;
  s.set_operation_all_supported = false;
  return row;
}

}  // namespace tarnwick
