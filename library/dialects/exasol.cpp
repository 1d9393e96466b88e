// Exasol: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_exasol_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.identifier_quotes.insert(U'[', U']');
  DialectSettings s = settings_for_target(DialectType::Exasol);
  s.outer_join_marker_supported = true;
  s.lowercase_window_frame_keywords = true;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Exasol targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_exasol(Expression expression) { return expression; }

}  // namespace tarnwick
