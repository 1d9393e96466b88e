// Dremio: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_dremio_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::Dremio);
  s.fold_constant_limit = true;
  s.plural_interval_units = false;
  s.multi_argument_count_distinct = false;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Dremio targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_dremio(Expression expression) { return expression; }

}  // namespace tarnwick
