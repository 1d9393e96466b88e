// Fabric: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_fabric_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.identifier_quotes.insert(U'[', U']');
  t.hex_number_literals = true;
  t.bare_hex_prefix_is_string = true;
  DialectSettings s = settings_for_target(DialectType::Fabric);
  set_identifier_quotes(s, U'[', U']');
  s.null_ordering_supported = false;
  s.with_recursive_keyword = false;
  s.set_operation_all_supported = false;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Fabric targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_fabric(Expression expression) { return expression; }

}  // namespace tarnwick
