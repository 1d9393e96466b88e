// PostgreSQL: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

TokenizerSettings build_postgresql_tokenizer_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.quotes.insert("$$", "$$");
  t.keywords.insert("EXEC", TokenType::Command);
  t.keywords.insert("BASE_BACKUP", TokenType::Command);
  t.keywords.insert("CREATE_REPLICATION_SLOT", TokenType::Command);
  t.keywords.insert("DROP_REPLICATION_SLOT", TokenType::Command);
  t.keywords.insert("IDENTIFY_SYSTEM", TokenType::Command);
  t.keywords.insert("READ_REPLICATION_SLOT", TokenType::Command);
  t.keywords.insert("START_REPLICATION", TokenType::Command);
  t.keywords.insert("TIMELINE_HISTORY", TokenType::Command);
  return t;
}

DialectSettingsPair init_postgresql_settings() {
  TokenizerSettings t = build_postgresql_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::PostgreSQL);
  s.tablesample_seed_keyword = "REPEATABLE";
  s.interval_unit_inside_string = true;
  s.multi_argument_count_distinct = false;
  s.join_hints_supported = false;
  s.one_sided_frame_as_between = true;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for PostgreSQL targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_postgresql(Expression expression) { return expression; }

}  // namespace tarnwick
