// Oracle: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_oracle_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.nested_comments = false;
  DialectSettings s = settings_for_target(DialectType::Oracle);
  s.tablesample_keyword = "SAMPLE";
  s.tablesample_before_alias = true;
  s.outer_join_marker_supported = true;
  s.add_column_keyword = false;
  s.literal_alias_as_identifier = false;
  s.limit_style = 2;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Oracle targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_oracle(Expression expression) { return expression; }

}  // namespace tarnwick
