// RisingWave: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_risingwave_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::RisingWave);
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for RisingWave targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_risingwave(Expression expression) { return expression; }

}  // namespace tarnwick
