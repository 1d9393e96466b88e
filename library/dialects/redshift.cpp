// Redshift: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_redshift_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.keywords.insert("MINUS", TokenType::Except);
  t.nested_comments = false;
  DialectSettings s = settings_for_target(DialectType::Redshift);
  s.interval_unit_inside_string = true;
  s.locking_clauses_supported = false;
  s.outer_join_marker_supported = true;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Redshift targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_redshift(Expression expression) { return expression; }

}  // namespace tarnwick
