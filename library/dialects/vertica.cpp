// Vertica: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_vertica_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.keywords.insert("MINUS", TokenType::Except);
  t.nested_comments = false;
  t.double_slash_div = true;
  DialectSettings s = settings_for_target(DialectType::Vertica);
  s.interval_unit_inside_string = true;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Vertica targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_vertica(Expression expression) { return expression; }

}  // namespace tarnwick
