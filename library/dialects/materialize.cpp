// Materialize: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_materialize_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::Materialize);
  s.interval_unit_inside_string = true;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Materialize targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_materialize(Expression expression) { return expression; }

}  // namespace tarnwick
