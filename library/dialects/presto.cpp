// Presto: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_presto_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.keywords.erase("QUALIFY");
  t.nested_comments = false;
  DialectSettings s = settings_for_target(DialectType::Presto);
  s.fold_constant_limit = true;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Presto targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_presto(Expression expression) { return expression; }

}  // namespace tarnwick
