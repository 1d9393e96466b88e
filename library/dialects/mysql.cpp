// MySQL: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

TokenizerSettings build_mysql_tokenizer_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.identifier_quotes.erase(U'"');
  t.quotes.insert("\"", "\"");
  t.keywords.insert("XOR", TokenType::Xor);
  t.string_escapes = {U'\'', U'\\'};
  t.escape_follow_chars = {U'0', U'b', U'n', U'r', U't', U'Z', U'%', U'_'};
  t.identifiers_can_start_with_digit = true;
  t.hex_number_literals = true;
  return t;
}

DialectSettingsPair init_mysql_settings() {
  TokenizerSettings t = build_mysql_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::MySQL);
  set_identifier_quotes(s, U'`', U'`');
  s.identifier_may_start_with_digit = true;
  s.null_ordering_supported = false;
  s.fold_constant_limit = true;
  s.tablesample_size_parenthesized = false;
  s.table_alias_columns_supported = false;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for MySQL targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_mysql(Expression expression) { return expression; }

}  // namespace tarnwick
