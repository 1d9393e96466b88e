// Drill: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_drill_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::Drill);
  set_identifier_quotes(s, U'`', U'`');
  s.function_name_case = 2;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Drill targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_drill(Expression expression) { return expression; }

}  // namespace tarnwick
