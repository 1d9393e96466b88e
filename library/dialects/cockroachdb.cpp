// CockroachDB: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_cockroachdb_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::CockroachDB);
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for CockroachDB targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_cockroachdb(Expression expression) { return expression; }

}  // namespace tarnwick
