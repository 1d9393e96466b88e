// Druid: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_druid_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::Druid);
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Druid targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_druid(Expression expression) { return expression; }

}  // namespace tarnwick
