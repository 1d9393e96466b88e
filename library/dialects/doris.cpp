// Doris: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_doris_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.nested_comments = false;
  DialectSettings s = settings_for_target(DialectType::Doris);
  set_identifier_quotes(s, U'`', U'`');
  s.table_properties_keyword = "PROPERTIES";
  s.table_comment_with_equals = false;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Doris targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_doris(Expression expression) { return expression; }

}  // namespace tarnwick
