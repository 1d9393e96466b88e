// StarRocks: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

TokenizerSettings build_starrocks_tokenizer_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.identifier_quotes.erase(U'"');
  t.quotes.insert("\"", "\"");
  t.keywords.insert("LARGEINT", TokenType::Int128);
  t.nested_comments = false;
  return t;
}

DialectSettingsPair init_starrocks_settings() {
  TokenizerSettings t = build_starrocks_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::StarRocks);
  set_identifier_quotes(s, U'`', U'`');
  s.insert_overwrite_phrase = " OVERWRITE";
  s.table_properties_keyword = "PROPERTIES";
  s.null_ordering_supported = false;
  s.fold_constant_limit = true;
  s.tablesample_size_parenthesized = false;
  s.table_alias_columns_supported = false;
  s.table_comment_with_equals = false;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for StarRocks targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_starrocks(Expression expression) { return expression; }

}  // namespace tarnwick
