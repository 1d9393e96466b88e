// Generic: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_generic_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  // The generic record is the default record: no target dialect.
  DialectSettings s;
  return make_settings_pair(std::move(t), std::move(s));
}

}  // namespace tarnwick
