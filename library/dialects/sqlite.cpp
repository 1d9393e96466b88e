// SQLite: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_sqlite_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.identifier_quotes.insert(U'[', U']');
  t.nested_comments = false;
  t.hex_number_literals = true;
  DialectSettings s = settings_for_target(DialectType::SQLite);
  s.json_object_key_separator = ",";
  s.table_alias_columns_supported = false;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for SQLite targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_sqlite(Expression expression) { return expression; }

}  // namespace tarnwick
