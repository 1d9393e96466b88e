// Dune: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_dune_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.keywords.erase("QUALIFY");
  t.nested_comments = false;
  DialectSettings s = settings_for_target(DialectType::Dune);
  return make_settings_pair(std::move(t), std::move(s));
}

}  // namespace tarnwick
