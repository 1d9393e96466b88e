// Tableau: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_tableau_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.identifier_quotes.insert(U'[', U']');
  DialectSettings s = settings_for_target(DialectType::Tableau);
  set_identifier_quotes(s, U'[', U']');
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Tableau targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_tableau(Expression expression) { return expression; }

}  // namespace tarnwick
